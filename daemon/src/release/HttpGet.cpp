#include "release/HttpGet.h"

#include <curl/curl.h>

#include <mutex>

namespace tarvikd::release {

namespace {

struct Transfer {
    std::string body;
    std::uint64_t limit = 0;
    bool over_limit = false;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    if (t->body.size() + n > t->limit) {
        t->over_limit = true;
        return 0; // aborts the transfer
    }
    t->body.append(data, n);
    return n;
}

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

Result<std::string> http_get(const std::string& url, const HttpOptions& options) {
    global_init();
    CURL* curl = curl_easy_init();
    if (!curl)
        return fail("GET " + url + ": the HTTP client could not start");
    Transfer transfer;
    transfer.limit = options.max_body;
    char error_buffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.max_redirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // No proxy, whatever the environment says.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body));
    curl_easy_setopt(curl, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(curl, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, on_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);

    const CURLcode code = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
    const std::string final_url = effective ? effective : url;
    curl_easy_cleanup(curl);

    const std::string limit_text = "the body is larger than " + std::to_string(options.max_body) + " bytes";
    if (code == CURLE_HTTP_RETURNED_ERROR || status >= 400)
        return fail("GET " + url + ": HTTP status " + std::to_string(status) + " for url (" + final_url +
                    ")");
    if (code != CURLE_OK) {
        const std::string message = error_buffer[0] ? error_buffer : curl_easy_strerror(code);
        if (code == CURLE_FILESIZE_EXCEEDED)
            return fail("read " + url + ": " + limit_text);
        const bool body_started =
            status >= 200 && !(status >= 300 && status < 400) && code != CURLE_TOO_MANY_REDIRECTS;
        if (transfer.over_limit)
            return fail("read " + url + ": " + limit_text);
        if (body_started)
            return fail("read " + url + ": " + message);
        return fail("GET " + url + ": " + message);
    }
    return std::move(transfer.body);
}

} // namespace tarvikd::release
