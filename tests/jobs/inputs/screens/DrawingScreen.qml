import QtQuick
import Tarvik.Kit
import Tarvik.Jobs

DrawingCanvasView {}
