#include "cells/detail/CellSheets.h"

#include "widgets/web/widget/CellChromeHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QQmlEngine>

namespace tarvik::cells {

CellSheets::CellSheets(Key) {}

CellSheets& CellSheets::instance() {
    static auto* sheets = new CellSheets(Key{});
    return *sheets;
}

CellSheets* CellSheets::create(QQmlEngine*, QJSEngine*) {
    auto* sheets = &instance();
    QQmlEngine::setObjectOwnership(sheets, QQmlEngine::CppOwnership);
    return sheets;
}

void CellSheets::install(std::optional<CellSheetServices> services) {
    m_services = std::move(services);
}

CellSheetServices CellSheets::services() const {
    CellSheetServices s = m_services.value_or(CellSheetServices{});
    if (!s.chrome)
        s.chrome = &widgets::web::CellChromeHost::shared();
    if (!s.clipboardText)
        s.clipboardText = []() -> std::optional<QString> {
            const auto* clipboard = QGuiApplication::clipboard();
            if (!clipboard)
                return std::nullopt;
            const QString text = clipboard->text();
            return text.isNull() ? std::nullopt : std::optional(text);
        };
    if (!s.taskOwner)
        s.taskOwner = const_cast<CellSheets*>(this);
    if (!s.lateFailure)
        s.lateFailure = [self = const_cast<CellSheets*>(this)](const QString& text) {
            Q_EMIT self->lateFailure(text);
        };
    return s;
}

WidgetDetailSheetModel* CellSheets::makeDetailSheet(QObject* owner) {
    return new WidgetDetailSheetModel(services(), owner);
}

} // namespace tarvik::cells
