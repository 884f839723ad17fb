// Serves the benchmark's web app from a folder on 127.0.0.1 … 127.0.0.N, one port for all, so each
// workspace or app window has a site of its own. Prints "port P" once listening, then "loaded HOST" each
// time a page reports it has drawn. Runs until killed.
//   bench_webapp_server FOLDER HOSTS
#include <glib.h>
#include <libsoup/soup.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Set by main before the main loop runs; request paths are appended to it.
std::string folder;
// Shared by all hosts, so message ids keep rising whichever host polls. Requests are handled on
// the main loop's thread, so it needs no lock.
int messageCounter = 0;

// Goes by the text from the last dot, so "/app.min.js" is looked up as ".js". Matching is
// case-sensitive, and a missing or unlisted extension falls back to a generic binary type.
const char* typeOf(const std::string& path) {
    static const std::map<std::string, const char*> types{{".html", "text/html"},    {".js", "text/javascript"},
                                                          {".css", "text/css"},      {".png", "image/png"},
                                                          {".svg", "image/svg+xml"}, {".json", "application/json"}};
    const auto dot = path.rfind('.');
    const auto it = dot == std::string::npos ? types.end() : types.find(path.substr(dot));
    return it == types.end() ? "application/octet-stream" : it->second;
}

// The two fixed routes are tested before the folder, so a file named "loaded" at its top is never
// served.
void serve(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*, gpointer) {
    std::string file = path;
    if (file == "/loaded") {
        std::printf("loaded %s\n", g_uri_get_host(soup_server_message_get_uri(message)));
        // Output to a pipe is buffered, so without the flush a waiting reader would not see the
        // line in time.
        std::fflush(stdout);
        soup_server_message_set_status(message, 204, nullptr);
        return;
    }
    if (file == "/api/messages") {
        // What a chat service's poll returns: a few new entries each time.
        std::string body = "[";
        for (int i = 0; i < 3; ++i) {
            // The first poll returns ids 1 to 3 and the next 4 to 6. Senders repeat after twelve:
            // message 12 comes from user0, 13 from user1.
            const int n = ++messageCounter;
            body += (i ? "," : "") + std::string("{\"id\":") + std::to_string(n) + ",\"from\":\"user" +
                    std::to_string(n % 12) + "\",\"text\":\"message number " + std::to_string(n) +
                    " with a little text to show\"}";
        }
        body += "]";
        // Copied because body is destroyed when this function returns.
        soup_server_message_set_response(message, "application/json", SOUP_MEMORY_COPY, body.data(), body.size());
        soup_server_message_set_status(message, 200, nullptr);
        return;
    }
    if (file == "/") file = "/index.html";
    gchar* contents = nullptr;
    gsize length = 0;
    if (file.find("..") != std::string::npos ||
        !g_file_get_contents((folder + file).c_str(), &contents, &length, nullptr)) {
        soup_server_message_set_status(message, 404, nullptr);
        return;
    }
    // Passes ownership of the buffer to libsoup, which frees it, so it must not be freed or used
    // here afterwards.
    soup_server_message_set_response(message, typeOf(file), SOUP_MEMORY_TAKE, contents, length);
    soup_server_message_set_status(message, 200, nullptr);
}

// Adds one more address to the same server; port 0 lets the system pick a free one.
bool listenOn(SoupServer* server, const std::string& address, guint16 port) {
    GInetAddress* inet = g_inet_address_new_from_string(address.c_str());
    GSocketAddress* socket = g_inet_socket_address_new(inet, port);
    GError* error = nullptr;
    const bool listening = soup_server_listen(server, socket, SoupServerListenOptions(0), &error);
    if (!listening) {
        std::fprintf(stderr, "bench_webapp_server: %s: %s\n", address.c_str(), error->message);
        g_error_free(error);
    }
    g_object_unref(socket);
    g_object_unref(inet);
    return listening;
}

} // namespace

int main(int argc, char** argv) {
    const int hosts = argc == 3 ? std::atoi(argv[2]) : 0;
    if (hosts < 1 || hosts > 250) {
        std::fprintf(stderr, "usage: bench_webapp_server FOLDER HOSTS (1 to 250)\n");
        return 2;
    }
    folder = argv[1];
    SoupServer* server = soup_server_new(nullptr, nullptr);
    // A null path makes this the handler for all paths.
    soup_server_add_handler(server, nullptr, serve, nullptr, nullptr);
    if (!listenOn(server, "127.0.0.1", 0)) return 1;
    GSList* uris = soup_server_get_uris(server);
    // Read while the server has a single listener, so the first entry holds the port the system
    // chose. The remaining hosts are then bound to that same number.
    const guint16 port = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
    for (int host = 2; host <= hosts; ++host)
        if (!listenOn(server, "127.0.0." + std::to_string(host), port)) return 1;
    // Printed after every address is bound, so a reader can connect to any host at once.
    std::printf("port %u\n", port);
    std::fflush(stdout);
    GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
    g_main_loop_run(loop);
    return 0;
}
