/*
 * Feeds byte ranges into an OpenSSL EVP digest context and turns the result into lowercase hex.
 * The ok flag carries failure forward: once creating the context, an update or the final step
 * fails, later updates are skipped and the digest comes back empty.
 */
#include "platform/core/Sha1.h"

#include <openssl/evp.h>

struct Sha1::State {
    EVP_MD_CTX* ctx = nullptr;
    bool ok = false;
};

Sha1::Sha1() : state(std::make_unique<State>()) {
    state->ctx = EVP_MD_CTX_new();
    state->ok = state->ctx && EVP_DigestInit_ex(state->ctx, EVP_sha1(), nullptr) == 1;
}

Sha1::~Sha1() {
    if (state->ctx) EVP_MD_CTX_free(state->ctx);
}

void Sha1::Update(std::string_view bytes) {
    if (state->ok) state->ok = EVP_DigestUpdate(state->ctx, bytes.data(), bytes.size()) == 1;
}

std::string Sha1::HexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    bool ok = state->ok && EVP_DigestFinal_ex(state->ctx, digest, &length) == 1;
    // Finalising ends the context, so a later Update does nothing and a second HexDigest returns
    // an empty string.
    state->ok = false;
    if (!ok) return {};
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0x3f gives '3', then 'f'.
        out += HEX[digest[i] >> 4];
        out += HEX[digest[i] & 15];
    }
    return out;
}

std::string Sha1::Hex(std::string_view bytes) {
    Sha1 h;
    h.Update(bytes);
    return h.HexDigest();
}
