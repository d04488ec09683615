import QtQuick
import Tarvik.Kit
import Tarvik.Settings

// The usage page of a world: its usage and spend, and the Billing row that opens the account page
// on the web. Each showing loads the billing summary again.
Column {
    id: root
    required property OrganizationSettingsModel sheet
    spacing: 22
    Component.onCompleted: root.sheet.loadBilling()

    UsageDetailView {
        width: parent.width
        usage: root.sheet.usage
    }
    SettingsRows {
        SettingsRow {
            objectName: "billingRow"
            title: qsTr("Billing")
            sub: root.sheet.billingSubtitle
            SettingsButton {
                objectName: "openBillingButton"
                kind: "plain"
                text: qsTr("Open")
                onClicked: root.sheet.openBillingPage()
            }
        }
    }
}
