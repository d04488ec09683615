#include "device/pim/PrivacyConsent.h"

using namespace Qt::Literals::StringLiterals;

namespace tarvik::device {

namespace {

QString kindName(PrivacyConsent::Kind kind) {
    switch (kind) {
    case PrivacyConsent::Kind::reminders:
        return u"reminders"_s;
    case PrivacyConsent::Kind::calendar:
        return u"calendar"_s;
    case PrivacyConsent::Kind::contacts:
        return u"contacts"_s;
    case PrivacyConsent::Kind::screen:
        return u"screen"_s;
    case PrivacyConsent::Kind::shell:
        return u"shell"_s;
    case PrivacyConsent::Kind::files:
        return u"files"_s;
    case PrivacyConsent::Kind::browser:
        return u"browser"_s;
    }
    return {};
}

} // namespace

PrivacyConsent::PrivacyConsent(Kind kind, model::Settings* settings, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_question(settings, u"PrivacyConsent."_s + kindName(kind) + u".allowed"_s,
                 [this] { Q_EMIT askingChanged(); }) {}

PrivacyConsent::~PrivacyConsent() = default;

QString PrivacyConsent::kind() const {
    return kindName(m_kind);
}

QCoro::Task<bool> PrivacyConsent::request() {
    return m_question.request();
}

void PrivacyConsent::answer(bool allowed) {
    m_question.answer(allowed);
}

} // namespace tarvik::device
