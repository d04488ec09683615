import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

Rectangle {
    id: root
    property CredentialRequestModel request
    color: Theme.dark ? "#17150F" : "#EAE5DA"
    CredentialRequestSheet {
        request: root.request
    }
}
