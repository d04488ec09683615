#pragma once

namespace proxy_bench {

// Runs the HTTP server of the wrk comparison on $PORT until the process is ended (HttpBackend.cpp).
int http_server();

} // namespace proxy_bench
