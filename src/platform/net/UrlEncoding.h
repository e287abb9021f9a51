#pragma once
#include <string>
#include <string_view>

// Percent-encoding of query values: everything but the unreserved characters of RFC 3986
// (letters, digits, '-', '.', '_', '~') is written as %XX.
class UrlEncoding {
public:
    static std::string Escape(std::string_view value);
};
