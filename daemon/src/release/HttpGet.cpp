/*
 * Fetches a URL through libcurl with a handle made for that one request, handing the body to a
 * callback or collecting it in a string. http_get_into loads the certificate files into memory,
 * sets the options and performs the transfer; libcurl then calls on_body for each piece, which
 * checks the size limit before the sink sees it. A Transfer on the stack carries the sink and the
 * byte count between the two. Afterwards the curl code and the HTTP status together decide the
 * error text.
 */
#include "release/HttpGet.h"

#include "common/FileRead.h"

#include <curl/curl.h>

#include <algorithm>
#include <filesystem>
#include <mutex>
#include <vector>

namespace tarvikd::release {

namespace {

// State shared with on_body during one transfer. received never exceeds limit, and over_limit
// tells a size refusal from a sink that stopped, since both end in the same curl error.
struct Transfer {
    const BodySink* sink = nullptr;
    std::uint64_t received = 0;
    std::uint64_t limit = 0;
    bool over_limit = false;
};

std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // Comparing with the remaining room avoids an overflow in received + n, and the subtraction
    // cannot wrap because received stays within limit. With limit 100 and 90 received, a piece of
    // 10 passes, while one of 11 stops the transfer before the sink gets any of it.
    if (n > t->limit - t->received) {
        t->over_limit = true;
        return 0; // aborts the transfer
    }
    t->received += n;
    if (!(*t->sink)(std::string_view(data, n)))
        return 0;
    return n;
}

// The PEM text of every certificate file in the folder, in a stable order. Unreadable files are
// skipped; an empty result trusts nothing.
std::string root_certificates(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto extension = it->path().extension();
        if ((extension == ".crt" || extension == ".pem") && it->is_regular_file(ec))
            files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    std::string pem;
    for (const auto& file : files) {
        std::string text;
        if (read_file(file.string(), text) == 0) {
            pem += text;
            // Keeps the END line of a file without a final newline apart from the next file's
            // BEGIN line.
            pem += '\n';
        }
    }
    return pem;
}

void global_init() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

Result<Done> http_get_into(const std::string& url, const HttpOptions& options, const BodySink& sink) {
    global_init();
    CURL* curl = curl_easy_init();
    if (!curl)
        return fail("GET " + url + ": the HTTP client could not start");
    Transfer transfer;
    transfer.sink = &sink;
    transfer.limit = options.max_body;
    // The roots are handed over as one buffer, and the client's own store (the system's file and
    // folder) is switched off, so that nothing the machine trusts beyond them counts.
    std::string roots = root_certificates(options.trusted_roots);
    // NOCOPY makes curl read this buffer in place, so roots must stay alive and unchanged until
    // the transfer ends.
    curl_blob roots_blob{roots.data(), roots.size(), CURL_BLOB_NOCOPY};
    char error_buffer[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_buffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // A status of 400 or above fails the transfer, so an error page is not handed to the sink as
    // body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.max_redirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options.connect_timeout.count()));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(options.total_timeout.count()));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAINFO_BLOB, &roots_blob);
    // No proxy, whatever the environment says.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    // Refuses early when the server announces a larger size; on_body catches bodies whose length
    // is not announced.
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
    // The URL string belongs to the handle, so it is copied before cleanup frees it.
    const std::string final_url = effective ? effective : url;
    curl_easy_cleanup(curl);

    const std::string limit_text = "the body is larger than " + std::to_string(options.max_body) + " bytes";
    if (code == CURLE_HTTP_RETURNED_ERROR || status >= 400)
        return fail("GET " + url + ": status code " + std::to_string(status) + " for url (" + final_url +
                    ")");
    if (code != CURLE_OK) {
        const std::string message = error_buffer[0] ? error_buffer : curl_easy_strerror(code);
        if (code == CURLE_FILESIZE_EXCEEDED)
            return fail("read " + url + ": " + limit_text);
        // A connection lost after status 200 is reported as "read ...", while a timeout with no
        // response (status 0) or a failure at a redirect such as 302 is reported as "GET ...".
        const bool body_started =
            status >= 200 && !(status >= 300 && status < 400) && code != CURLE_TOO_MANY_REDIRECTS;
        if (transfer.over_limit)
            return fail("read " + url + ": " + limit_text);
        if (body_started || code == CURLE_WRITE_ERROR)
            return fail("read " + url + ": " + message);
        return fail("GET " + url + ": " + message);
    }
    return Done{};
}

Result<std::string> http_get(const std::string& url, const HttpOptions& options) {
    std::string body;
    auto done = http_get_into(url, options, [&body](std::string_view chunk) {
        body.append(chunk);
        return true;
    });
    if (!done)
        return fail(done.error());
    return body;
}

} // namespace tarvikd::release
