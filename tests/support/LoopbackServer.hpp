#pragma once
// An HTTP server on 127.0.0.1 at a free port, answering from the default main context.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

typedef struct _SoupServer SoupServer;
typedef struct _GTlsCertificate GTlsCertificate;
typedef struct _GIOStream GIOStream;

namespace tav::test {

class LoopbackServer {
  public:
    struct Response {
        int status = 200;
        std::string contentType = "text/html; charset=utf-8";
        std::string body;
        std::map<std::string, std::string> headers;
        // The headers announce the whole body, but only this many bytes of it are sent; then the connection
        // closes, or stays open and silent when `hangAfterCut`.
        std::optional<std::size_t> cutAfter;
        bool hangAfterCut = false;
        // The status line's protocol for a cut body: an HTTP/1.0 server ends every body by closing.
        std::string cutProtocol = "HTTP/1.1";
    };
    using Handler = std::function<Response(const std::string& path, const std::string& query)>;

    // On `port`, or on a free one when it is 0 (a test that needs an address to come online later).
    explicit LoopbackServer(int port = 0);
    // HTTPS with this certificate; asks every client for a certificate of its own and takes whatever it shows.
    explicit LoopbackServer(GTlsCertificate* certificate);
    ~LoopbackServer();

    // A loopback port nothing listens on (until a server is opened there).
    static int unusedPort();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void serve(const std::string& path, Response response);
    void serve(const std::string& path, Handler handler);
    // WebSocket connections on the path: each text message that comes on one goes to `heard`.
    void serveWebSocket(const std::string& path, std::function<void(const std::string& text)> heard);
    // Requests under the path need HTTP Basic credentials; each one offered is written down.
    void requireBasicAuth(const std::string& path, const std::string& user, const std::string& password);
    // The same with HTTP Digest; only the user names offered are written down.
    void requireDigestAuth(const std::string& path, const std::string& user, const std::string& password);
    // The next `count` requests under those paths lose their connection: one without credentials gets the
    // headers of a refusal asking for Basic credentials and half its body, one with credentials no answer at all.
    void loseSignInConnections(int count) { connectionsToLose_ = count; }
    const std::vector<std::string>& offeredCredentials() const { return offered_; }
    // Requests that reached a path needing credentials, with them or without: a 401 is not a hit.
    int authRequests() const { return authRequests_; }
    std::string url(const std::string& path = "/") const;
    int port() const { return port_; }
    int hits(const std::string& path) const;
    // Per HTTPS request, in order: the subject of the certificate the client showed ("CN=..."), or "" for none.
    const std::vector<std::string>& clientCertificates() const { return clientCertificates_; }
    // The User-Agent header of each request of the path, in arrival order.
    std::vector<std::string> userAgents(const std::string& path) const;
    // The Cookie header of each request of the path, in arrival order ("" when none was sent).
    std::vector<std::string> cookies(const std::string& path) const;
    // Requests of the path arrive (and count as hits) but get no answer until release(path), as a busy service's
    // first answer comes late.
    void hold(const std::string& path);
    void release(const std::string& path);

  private:
    struct SocketRoute;
    static void dispatch(SoupServer*, void* message, const char* path, void* query, void* self);
    void sendCut(void* message, const Response& response);
    void answer(void* message, const std::string& path);
    void listen(int port, bool https);
    void countAuthRequests(void* domain);

    SoupServer* server_ = nullptr;
    int port_ = 0;
    std::map<std::string, Handler> routes_;
    std::map<std::string, int> hits_;
    std::map<std::string, std::vector<std::string>> userAgents_;
    std::map<std::string, std::vector<std::string>> cookies_;
    std::string user_, password_;
    std::vector<std::string> offered_;
    int authRequests_ = 0;
    int connectionsToLose_ = 0;
    bool https_ = false;
    std::vector<std::string> clientCertificates_;
    std::vector<GIOStream*> hung_;
    std::vector<void*> sockets_; // open WebSocket connections, a reference each
    std::vector<std::string> held_;
    // Requests of held paths, with a reference each.
    std::vector<std::pair<std::string, void*>> waiting_;
};

} // namespace tav::test
