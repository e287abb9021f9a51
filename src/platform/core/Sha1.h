#pragma once
#include <memory>
#include <string>
#include <string_view>

// SHA-1 over bytes fed in pieces, as lowercase hex. Used for cache names and content hashes,
// never for security.
class Sha1 {
public:
    Sha1();
    ~Sha1();
    Sha1(const Sha1&) = delete;
    Sha1& operator=(const Sha1&) = delete;

    void Update(std::string_view bytes);
    // The digest of everything fed so far; empty when the hash could not be made. Ends the hash.
    std::string HexDigest();

    static std::string Hex(std::string_view bytes);

private:
    struct State;
    std::unique_ptr<State> state;
};
