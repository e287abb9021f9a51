/*
 * Runs a blocking libcurl GET on a thread of its own and brings the result back to the main
 * thread. Send starts the worker, Perform does the transfer, and a posted closure hands the
 * response to the completion. The request, the worker and that closure share one Shared block, so
 * it outlives whichever of them ends first. Abort raises a flag there, which the progress callback
 * reads during the transfer and the closure checks again before it calls the completion.
 */
#include "platform/net/HttpRequest.h"

#include "platform/core/MainThread.h"

#include <atomic>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> runningCount{0};

void GlobalInitOnce() {
    // curl_global_init is not thread-safe; run it once before the first worker starts.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A body can arrive in several pieces, hence the append. libcurl takes a returned count other than
// size * count as a write error and ends the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

struct HttpRequest::Shared {
    std::atomic<bool> aborted{false};
    std::atomic<bool> done{false};
    std::thread worker;
    Completion completion;  // touched only on the main thread
};

namespace {

// A nonzero return makes curl_easy_perform stop with an error; this is how Abort reaches a
// transfer under way.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

HttpRequest::Response Perform(const std::string& url, int timeoutSeconds, std::atomic<bool>* aborted) {
    HttpRequest::Response response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.Error = "Cannot create an HTTP request";
        return response;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Zero means no time limit to libcurl, and negative values are turned into it.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, static_cast<long>(timeoutSeconds > 0 ? timeoutSeconds : 0));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.Body);
    // Progress calls are off by default, and without them OnProgress would not run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, aborted);
    // Loopback development servers must not be routed through a proxy from the environment.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");

    CURLcode code = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.Status);
    // An HTTP error status still gives CURLE_OK, so a 404 is caught by the second test and keeps
    // its body.
    if (code != CURLE_OK) {
        response.Error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
    } else if (response.Status >= 400) {
        response.Error = "HTTP/1.1 " + std::to_string(response.Status);
    } else {
        response.Ok = true;
    }
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace

HttpRequest::HttpRequest(std::string address, int timeoutAfterSeconds)
    : url(std::move(address)), timeoutSeconds(timeoutAfterSeconds), shared(std::make_shared<Shared>()) {}

// The flag goes up before the join so that the wait is cut short. The join is required: destroying
// a joinable std::thread terminates the program.
HttpRequest::~HttpRequest() {
    Abort();
    if (shared->worker.joinable()) shared->worker.join();
}

void HttpRequest::Send(Completion done) {
    if (shared->worker.joinable() || shared->done) return;
    GlobalInitOnce();
    shared->completion = std::move(done);
    runningCount++;
    shared->worker = std::thread([state = shared, url = url, timeout = timeoutSeconds] {
        Response response = Perform(url, timeout, &state->aborted);
        // Lowered before the completion runs, so the count can reach zero while a response still
        // waits for the main thread.
        runningCount--;
        MainThread::Post([state, response = std::move(response)] {
            if (state->aborted || state->done) return;
            state->done = true;
            // Moved out first: the completion may destroy the request that owns `state`.
            Completion completion = std::move(state->completion);
            state->completion = nullptr;
            if (completion) completion(response);
        });
    });
}

void HttpRequest::Abort() {
    shared->aborted = true;
    shared->completion = nullptr;
}

// Stays false when the request is aborted before its completion could run.
bool HttpRequest::IsDone() const {
    return shared->done;
}

int HttpRequest::RunningCount() {
    return runningCount;
}
