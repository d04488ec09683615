/*
 * Runs an agent's script in a widget's page and turns each refusal or outcome into a tool result.
 * viewEval() passes its gates in order: the input, the page's site, the person's permission, then
 * the run. The site is read once and given to both the permission question and the runner, so that
 * the consent and the script concern the same origin.
 */
#include "device/view/ViewEvalTool.h"

#include "device/tools/LocalToolExecutor.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

// A missing key, a value that is not a string and an empty string all come back empty, so the
// caller needs a single isEmpty() test.
QString nonEmptyText(const JSONObject& input, std::string_view key) {
    const auto* value = input.if_contains(key);
    if (!value || !value->is_string())
        return {};
    const auto& s = value->get_string();
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

QString notOnScreen(const QString& assetId) {
    boost::json::object gone;
    gone["ok"] = false;
    gone["error"] =
        QString(u"Widget "_s + assetId + u" is not on screen — open the view and retry."_s).toStdString();
    return jsonText(gone);
}

} // namespace

QCoro::Task<LocalToolResult> viewEval(JSONObject input, ViewSite siteOf, ViewScriptRunner runner,
                                      ScriptAllowance allow) {
    const QString assetId = nonEmptyText(input, "asset_id");
    if (assetId.isEmpty())
        co_return LocalToolResult::failure(u"tarvik_view_eval: 'asset_id' is required"_s);
    const QString code = nonEmptyText(input, "code");
    if (code.isEmpty())
        co_return LocalToolResult::failure(u"tarvik_view_eval: 'code' is required (non-empty string)"_s);
    // The allowance is for the page's present site; another site is asked about anew.
    const QString site = siteOf ? siteOf(assetId) : QString();
    if (site.isEmpty())
        co_return LocalToolResult::success(notOnScreen(assetId));
    bool allowed = false;
    if (allow)
        allowed = co_await allow(assetId, site, QString());
    if (!allowed) {
        boost::json::object refused;
        refused["ok"] = false;
        refused["error"] = "The person did not allow scripts in this cell.";
        co_return LocalToolResult::success(jsonText(refused));
    }
    // Stays empty without a runner or when the runner finds no page. The view can close while the
    // person is deciding, which is why the off-screen answer is given here a second time.
    std::optional<QString> outcome;
    if (runner)
        outcome = co_await runner(assetId, site, code);
    if (!outcome)
        co_return LocalToolResult::success(notOnScreen(assetId));
    // The page wrote the outcome; anything else than an object of it has no JSON form here.
    boost::system::error_code error;
    // With the error_code, malformed text is reported instead of thrown. An outcome of [1] or a
    // cut-off object is answered as {}.
    const boost::json::value parsed = boost::json::parse(outcome->toStdString(), error);
    if (error || !parsed.is_object())
        co_return LocalToolResult::success(u"{}"_s);
    co_return LocalToolResult::success(jsonText(parsed));
}

void installViewEval(LocalToolExecutor& executor, ViewSite siteOf, ViewScriptRunner runner,
                     ScriptAllowance allow) {
    // The installed lambda keeps the callbacks, and viewEval() takes its own copies by value, so a
    // call suspended at the permission question does not depend on the lambda.
    executor.setBuiltin(u"tarvik_view_eval"_s,
                        [siteOf = std::move(siteOf), runner = std::move(runner), allow = std::move(allow)](
                            JSONObject input) { return viewEval(std::move(input), siteOf, runner, allow); });
}

} // namespace tarvik::device
