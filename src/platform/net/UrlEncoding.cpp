/*
 * Escapes a string byte by byte: a space, 0x20, becomes %20, and a two-byte UTF-8 character
 * becomes two %XX groups.
 */
#include "platform/net/UrlEncoding.h"

std::string UrlEncoding::Escape(std::string_view value) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(value.size());
    // Unsigned, so bytes above 127 still index HEX correctly.
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}
