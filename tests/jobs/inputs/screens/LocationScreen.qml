import QtQuick
import Tarvik.Jobs

LocationPickerView {}
