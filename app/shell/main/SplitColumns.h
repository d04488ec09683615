#pragma once

namespace tarvik::shell {

// The split view's column visibility and its focus mode: which columns show, and the visibility
// the columns come back to when the focus mode ends. The setters say whether the visibility
// changed; the owner tells the view.
class SplitColumns {
  public:
    enum class Columns { automatic, all, doubleColumn, detailOnly };

    Columns visibility() const { return m_columns; }
    // What the columns were before they last hid (never detailOnly, never automatic).
    Columns previousNonDetail() const { return m_previousNonDetail; }
    bool sidebarHidden() const { return m_columns == Columns::detailOnly; }

    bool set(Columns value);
    // Hides the sidebar, or brings the columns back as they were.
    bool toggleFocusMode();
    // Brings the columns back as they were, if the sidebar is hidden.
    bool showAgain();
    // All columns, nothing remembered: as a new view starts.
    void reset();

  private:
    Columns restored() const;

    Columns m_columns = Columns::all;
    Columns m_previousNonDetail = Columns::all;
};

} // namespace tarvik::shell
