// tarvik-bundle-sign: writes the signature file that staging checks in a release bundle.
//   tarvik-bundle-sign --bundle DIR --secret-key FILE --team ID [--password PW]
// Prints one JSON object on standard output; status 0, or {"error":"..."} and status 1.

#include "common/Utf8Sequence.h"
#include "release/Commands.h"

#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (!tarvikd::is_valid_utf8(args[i])) {
            std::fprintf(stderr, "[tarvik-bundle-sign] argument %zu is not valid UTF-8\n", i + 1);
            return 1;
        }
    }
    const auto out =
        tarvikd::release::run_bundle_sign_tool(args, tarvikd::release::ReleaseContext::built_in());
    std::fwrite(out.text.data(), 1, out.text.size(), stdout);
    std::fflush(stdout);
    return out.status;
}
