import QtQuick
import Tarvik.Kit

// The report sheet in its state of the moment.
ReportContentSheet { }
