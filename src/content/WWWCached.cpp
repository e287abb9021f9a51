/*
 * Fetches the text behind an address, trying a cache file first, then a download, then an embedded
 * resource. ExecuteAsync runs that chain and hands the outcome to a completion, while Execute
 * wraps it, raises OnCompleted and then clears the request. Continuations hold a weak token taken
 * from `alive` and stop when it has expired, which is how Destroy cuts them off. Listeners have to
 * be attached before Execute, because a cache hit completes before it returns.
 */
#include "content/WWWCached.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/Sha1.h"
#include "platform/net/HttpRequest.h"
#include "platform/resources/Files.h"
#include "platform/resources/TextResources.h"

#include <charconv>
#include <ctime>

namespace Quillfen::Utils {

namespace {

// Messages sent through this helper and Warning obey EnableLogging; direct calls to Log do not.
void Info(const std::string& text) {
    if (WWWCached::EnableLogging) Log::Info("#WWWCache# " + text);
}

void Warning(const std::string& text) {
    if (WWWCached::EnableLogging) Log::Warning("#WWWCache# " + text);
}

std::string UtcText(Files::Clock::time_point time) {
    std::time_t t = Files::Clock::to_time_t(time);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

// to_chars writes the shortest exact form with '.' whatever the locale, so 1.5 gives "1.5".
std::string HoursText(double hours) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, hours);
    return ec == std::errc() ? std::string(buf, end) : std::string("?");
}

}  // namespace

// The cache file is named by the hash of the address, so each address has its own entry. Members
// are initialised in the order the class declares them, so `url` and `cacheDirectory` have to be
// declared before `file`, which is built from both.
WWWCached::WWWCached(std::string address, bool useCache, std::string embedded, bool mayDownload)
    : url(std::move(address)), embeddedResource(std::move(embedded)), enableCached(useCache),
      enableDownload(mayDownload), cacheDirectory(CacheFolder()), file(cacheDirectory / SHA1(url)),
      alive(std::make_shared<int>(0)) {}

WWWCached::~WWWCached() {
    Destroy();
}

std::filesystem::path WWWCached::CacheFolder() {
    return Paths::TemporaryCacheFolder() / FolderName;
}

std::string WWWCached::SHA1(std::string_view message) {
    return Sha1::Hex(message);
}

void WWWCached::ExecuteAsync(Completion done) {
    if (enableCached) {
        // A missing, expired, unreadable or empty cache file all come back as nothing, and the
        // chain goes on to the next source.
        result = GetCached();
        if (result) {
            Log::Info("Got cached");
            done(result);
            return;
        }
    }
    if (!enableDownload) {
        UseEmbedded(std::move(done));
        return;
    }
    std::weak_ptr<int> token = alive;
    Download([this, token, done = std::move(done)](const std::optional<std::string>& body) mutable {
        // The token is tested before any member is touched, since `this` may no longer exist when
        // the answer arrives.
        if (token.expired()) return;
        result = body;
        if (result) {
            // Only downloaded text is written to the cache. The embedded text is not, so a later
            // run tries the download again.
            if (enableCached) SaveToCache(*result);
            Log::Info("Downloaded");
            done(result);
            return;
        }
        UseEmbedded(std::move(done));
    });
}

// Last source in the chain. Without a resource name the completion gets nothing, straight away.
void WWWCached::UseEmbedded(Completion done) {
    if (embeddedResource.empty()) {
        done(std::nullopt);
        return;
    }
    Info("Using embedded file");
    std::weak_ptr<int> token = alive;
    TextResources::LoadAsync(embeddedResource, [this, token, done = std::move(done)](std::optional<std::string> text) {
        if (token.expired()) return;
        if (!text) {
            Warning("Embedded file cannot be loaded");
            done(result);
            return;
        }
        result = std::move(text);
        done(result);
    });
}

void WWWCached::Execute() {
    std::weak_ptr<int> token = alive;
    ExecuteAsync([this, token](const std::optional<std::string>&) {
        if (token.expired()) return;
        // Listeners have to take what they need during this call, because the Destroy below clears
        // the result and removes them.
        OnCompleted.Raise(*this);
        // A listener may have destroyed this request.
        if (token.expired()) return;
        Destroy();
    });
}

bool WWWCached::HasCache() const {
    return Files::Exists(file);
}

std::optional<std::string> WWWCached::GetCached() {
    if (!Files::Exists(file)) {
        Info("No cache file found");
        return std::nullopt;
    }
    Info("Cache file exist");
    std::string error;
    auto written = Files::LastWriteTime(file, &error);
    std::optional<std::string> text;
    if (written) {
        const auto age = Files::Clock::now() - *written;
        const double hours = std::chrono::duration<double, std::ratio<3600>>(age).count();
        Info("Cache file create at: " + UtcText(*written) + ". Age: " + HoursText(hours) + " hours");
        // An age equal to CacheTimeout still counts as fresh. An expired file stays on disk until
        // a new download replaces it or the cache is cleared.
        if (age > CacheTimeout) {
            Info("Cached file expired");
            return std::nullopt;
        }
        text = Files::ReadAll(file, &error);
    }
    // Reached without text when either the write time or the content could not be read; `error`
    // was handed to both calls for the message.
    if (!text) {
        Warning("Error reading to cache file '" + file.string() + "' (" + url + "):\n" + error);
        return std::nullopt;
    }
    if (text->empty()) {
        Warning("Cache file '" + file.string() + "' (" + url + ") is empty");
        return std::nullopt;
    }
    return text;
}

// An empty text is not stored, as GetCached would refuse it anyway. A failed write is only logged,
// and the caller still gets the downloaded text.
void WWWCached::SaveToCache(const std::string& data) {
    if (data.empty() || file.empty()) return;
    Info("Saving to cache file: " + file.string());
    std::string error;
    if (!Files::WriteAtomic(file, data, &error))
        Warning("Error saving to cache file '" + file.string() + "' (" + url + "):\n" + error);
}

void WWWCached::ClearCache() {
    if (!Files::Exists(file)) return;
    std::string error;
    if (!Files::Remove(file, &error))
        Warning("Error deleting cache file '" + file.string() + "' (" + url + "):\n" + error);
}

// Removes the whole folder, and with it the entries of all addresses, not just this one's.
void WWWCached::ClearCacheAll() {
    const auto folder = CacheFolder();
    if (!Files::Exists(folder)) return;
    std::string error;
    if (!Files::RemoveAll(folder, &error)) Warning("Error deleting cache folder\n" + error);
}

void WWWCached::Download(Completion done) {
    www = std::make_unique<HttpRequest>(url, DownloadTimeout);
    Info("Downloading file...");
    std::weak_ptr<int> token = alive;
    www->Send([this, token, done = std::move(done)](const HttpRequest::Response& response) {
        // Has to come before `www` is moved, as that is a member of a request that may be gone.
        // With `www` emptied, a completion that ends in Destroy does not delete the HttpRequest in
        // the middle of this callback.
        if (token.expired()) return;
        // The request is released here whatever the outcome; `response` stays valid meanwhile.
        std::unique_ptr<HttpRequest> finished = std::move(www);
        if (!response.Ok) {
            Warning("Error downloading: " + response.Error);
            done(std::nullopt);
            return;
        }
        // An empty body still counts as an answer, so the embedded resource is not tried.
        if (response.Body.empty()) Warning("Download contains empty response");
        done(response.Body);
    });
}

// Can run more than once: after Execute has called it, the destructor calls it again. The fresh
// token lets the same object start another request, but listeners must be added anew.
void WWWCached::Destroy() {
    OnCompleted.RemoveAll();
    result.reset();
    www.reset();
    // Continuations still queued for this request now find their token gone.
    alive = std::make_shared<int>(0);
}

}  // namespace Quillfen::Utils
