#pragma once
#include "platform/core/Event.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class HttpRequest;

namespace Quillfen::Utils {

// Fetches one text with three fallbacks: a fresh copy in the file cache, then a download, then a
// copy built into the app. Cache files sit in the temporary cache folder's FolderName, one per
// address, named by the address's SHA-1. Everything completes on the main thread; requests are
// independent and several may run at once.
class WWWCached {
public:
    using Completion = std::function<void(const std::optional<std::string>&)>;

    static inline bool EnableLogging = true;
    static inline std::string FolderName = "cached";

    // `embeddedResource` empty: no built-in copy.
    WWWCached(std::string url, bool enableCached, std::string embeddedResource, bool enableDownload);
    ~WWWCached();
    WWWCached(const WWWCached&) = delete;
    WWWCached& operator=(const WWWCached&) = delete;

    Event<WWWCached&> OnCompleted;
    std::chrono::seconds CacheTimeout = std::chrono::hours(24);
    int DownloadTimeout = 15;  // seconds

    // Runs the fallbacks; `done` gets the text, or nothing when no source had one.
    void ExecuteAsync(Completion done);
    // ExecuteAsync, then OnCompleted(*this), then Destroy(): listeners read Result() in the event.
    void Execute();

    const std::optional<std::string>& Result() const { return result; }
    bool HasCache() const;
    std::optional<std::string> GetCached();
    void SaveToCache(const std::string& data);
    void ClearCache();
    static void ClearCacheAll();
    // The body of `url` (also an empty one), or nothing on a network error or error status.
    void Download(Completion done);
    // Drops listeners and the result and stops a running download; no completion follows.
    void Destroy();

    static std::string SHA1(std::string_view message);

    const std::string& Url() const { return url; }
    const std::filesystem::path& File() const { return file; }
    static std::filesystem::path CacheFolder();

private:
    void UseEmbedded(Completion done);

    std::string url;
    std::string embeddedResource;
    bool enableCached;
    bool enableDownload;
    std::filesystem::path cacheDirectory;
    std::filesystem::path file;
    std::optional<std::string> result;
    std::unique_ptr<HttpRequest> www;
    // Continuations hold a weak reference: once the request is destroyed or reset they do nothing.
    std::shared_ptr<int> alive;
};

}  // namespace Quillfen::Utils
