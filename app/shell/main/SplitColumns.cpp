/*
 * Remembers the last visibility other than detailOnly, so that hiding the sidebar can be undone to
 * the same columns.
 */
#include "shell/main/SplitColumns.h"

namespace tarvik::shell {

bool SplitColumns::set(Columns value) {
    if (m_columns == value) {
        return false;
    }
    m_columns = value;
    // Hiding leaves the memory alone: doubleColumn followed by detailOnly still restores
    // doubleColumn. The value automatic is remembered as all.
    if (value != Columns::detailOnly) {
        m_previousNonDetail = value == Columns::automatic ? Columns::all : value;
    }
    return true;
}

bool SplitColumns::toggleFocusMode() {
    if (m_columns == Columns::detailOnly) {
        return set(restored());
    }
    m_previousNonDetail = m_columns == Columns::automatic ? Columns::all : m_columns;
    return set(Columns::detailOnly);
}

bool SplitColumns::showAgain() {
    return m_columns == Columns::detailOnly && set(restored());
}

void SplitColumns::reset() {
    m_columns = Columns::all;
    m_previousNonDetail = Columns::all;
}

SplitColumns::Columns SplitColumns::restored() const {
    return m_previousNonDetail == Columns::detailOnly ? Columns::all : m_previousNonDetail;
}

} // namespace tarvik::shell
