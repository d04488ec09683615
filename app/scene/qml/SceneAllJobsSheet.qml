import QtQuick
import QtQuick.Controls
import Tarvik.Kit
import Tarvik.Jobs
import Tarvik.Scene

// The scene's all-jobs sheet while the page presents it: a fresh sheet model for each showing
// (its view state starts afresh; only the grid size is kept). Opening a job and scheduling one
// like it go back to the page, which closes the sheet and then acts.
KitSheet {
    id: root
    radius: 16
    fill: TKPalette.background
    edge: TKPalette.border
    closesOnClickBeside: true
    required property ScenePageModel page
    readonly property bool presented: root.page.presentedSheet === "allJobs"
    onPresentedChanged: root.presented ? root.open() : root.close()
    Component.onCompleted: if (root.presented) root.open()
    anchors.centerIn: parent
    width: Math.min(Math.max(520, parent.width * 0.7), parent.width - 24)
    height: Math.min(Math.max(560, parent.height * 0.8), parent.height - 24)
    padding: 0
    onClosed: if (root.page.presentedSheet === "allJobs") root.page.dismissSheet()
    contentItem: Loader {
        active: root.opened || root.presented
        sourceComponent: Item {
            id: holder
            property AllJobsSheetModel sheet: JobPages.makeSheet(holder, root.page.sceneId, root.page)
            // The scene's own job cards: the cells each job touched, its people and its age.
            JobCardSource {
                id: cards
                Component.onCompleted: if (holder.sheet) root.page.followAllJobsCards(cards, holder.sheet)
            }
            Loader {
                anchors.fill: parent
                active: holder.sheet !== null
                sourceComponent: AllJobsSheet {
                    sheet: holder.sheet
                    cardHeight: 200
                    smallCardHeight: 96
                    card: Component {
                        Item {
                            id: slot
                            objectName: "allJobsCard_" + slot.jobId
                            property string jobId
                            property bool small: false
                            Loader {
                                width: slot.width
                                sourceComponent: slot.small ? tile : medium
                            }
                            Component {
                                id: medium
                                JobMediumCard {
                                    look: { cards.revision; return cards.look(slot.jobId) }
                                    now: cards.now
                                    iconBarSize: 20
                                }
                            }
                            Component {
                                id: tile
                                JobTile {
                                    look: { cards.revision; return cards.look(slot.jobId) }
                                    now: cards.now
                                }
                            }
                        }
                    }
                    onDismissed: root.close()
                }
            }
        }
    }
}
