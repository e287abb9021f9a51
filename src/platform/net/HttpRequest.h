#pragma once
#include <functional>
#include <memory>
#include <string>

// One HTTP GET, run on a worker thread of its own and completed on the main thread
// (MainThread::Post). A transport failure or a status of 400 or above is an error with the
// request's error text. Destroying or aborting the request stops the transfer and guarantees the
// completion is never called afterwards.
class HttpRequest {
public:
    struct Response {
        bool Ok = false;
        long Status = 0;    // HTTP status; 0 when no response arrived
        std::string Body;   // the body as received (also for error statuses)
        std::string Error;  // why it failed; empty when Ok
    };
    using Completion = std::function<void(const Response&)>;

    HttpRequest(std::string url, int timeoutSeconds);
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    // Starts the transfer; `done` runs once on the main thread unless the request is aborted first.
    // A request is sent at most once.
    void Send(Completion done);
    void Abort();

    bool IsDone() const;
    const std::string& Url() const { return url; }

    // Worker threads are joined by their requests; this is only the number still running.
    static int RunningCount();

private:
    struct Shared;

    std::string url;
    int timeoutSeconds;
    std::shared_ptr<Shared> shared;
};
