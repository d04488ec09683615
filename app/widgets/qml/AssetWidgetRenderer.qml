import QtQuick
import Tarvik.Kit
import Tarvik.Widgets

// The content of one cell: the view of its widget payload, else its change preview, else its
// description. Keeps no state: everything below is computed from the inputs. Callbacks are
// functions set by the host, or null; a null callback removes the control that needs it.
//
// Adding a kind's view: one line in `routeOr` (the kind as the payload names it) and one Component
// below that builds the view from the renderer's inputs (`renderer.payload`, `renderer.size`, ...).
Loader {
    id: renderer

    // The cell, or an object to take it from in C++ (`source`, a grid tile's cell); either way
    // `asset` reads the cell drawn.
    property alias asset: inputs.asset
    property alias source: inputs.source
    property var reconnect: null              // function(asset)
    property var annotateItem: null           // function(assetId, item)
    property var annotatedItemLabels: ({})    // "<asset id>:<item id>" → label
    property var sceneStream: null
    property int size: WidgetSize.Medium
    property int maxVisibleListItems: 5
    property int maxVisibleTableRows: 5
    property var maxVisiblePlanSteps: null    // a number, or null for every step
    property var maxVisibleDocumentBlocks: null
    property var selectItem: null             // function(item)
    property var itemAction: null             // function(item, action)
    property var addItemAsAsset: null         // function(item): the item as a cell of its own
    property var quickAddTodo: null           // function(asset, text)
    property var updateViewConfig: null       // function(asset, viewConfig)
    property bool fullContent: false
    property bool webviewInteractive: false
    property var expandWebview: null          // function()
    property bool webSelectionEnabled: false
    property var webSelectedAnchors: []       // [{anchor, label}]
    property var webAnchorTap: null           // function(anchor, label, extra)
    property string webRefreshToken: ""
    // The open world's feature flags, or null when no world is open.
    property var worldFlags: null

    // The cell as the renderer reads it, each part told only when it changes.
    RendererInputs {
        id: inputs
    }
    property alias payload: inputs.payload
    readonly property int body: inputs.body
    // With no labels given (any grid outside select mode) the binding reads no asset, so a tile
    // handed another cell makes no new map.
    readonly property var itemLabels: annotatedItemLabels && Object.keys(annotatedItemLabels).length > 0
        ? AssetRendering.itemLabels(asset.id, annotatedItemLabels) : ({})

    // Adapters handed to the kind views; null where the host gave nothing.
    readonly property var annotateAdapter: annotateItem
        ? function (item) { renderer.annotateItem(renderer.asset.id, item) } : null
    readonly property var selectAdapter: AssetRendering.offersItemSelection(size, selectItem !== null)
        ? selectItem : null
    // The row's text goes to the host. A host that reports how the save went returns true and later
    // calls state.succeed() or state.fail(message); for any other the row empties once the text is
    // handed over (or dropped when the host saves nothing).
    readonly property var quickAddAdapter: inputs.offersQuickAdd
        ? function (text, state) {
            const reports = renderer.quickAddTodo ? renderer.quickAddTodo(renderer.asset, text, state) === true
                                                  : false
            if (!reports)
                state.succeed()
        } : null
    // The card asks with the cell it was given; the cell is read here only when pressed, so a card
    // handed another cell copies no cell in script.
    readonly property var reconnectAdapter: reconnect
        ? function (asset) { renderer.reconnect(renderer.asset) } : null
    readonly property var cameraChange: updateViewConfig
        ? function (camera) {
            renderer.updateViewConfig(renderer.asset, AssetRendering.cameraConfig(renderer.asset, camera))
        } : null
    readonly property bool usesModuleList: AssetRendering.usesModuleList(worldFlags, annotateItem !== null)

    // Payload kind → view, or `otherwise` for a kind without a line (a function, not a table: a
    // grid makes a renderer for every tile it shows).
    function routeOr(kind, otherwise) {
        switch (kind) {
        case "table": return tableRoute
        case "list": return usesModuleList ? moduleListRoute : listRoute
        case "key_value": return keyValueRoute
        case "status": return statusRoute
        case "document": return documentRoute
        case "console": return consoleRoute
        case "chart": return chartRoute
        case "metric": return metricRoute
        case "calendar": return calendarRoute
        case "map": return mapRoute
        case "image": return imageRoute
        case "video": return videoRoute
        case "plan": return planRoute
        case "gallery": return galleryRoute
        case "jobs": return emptyRoute
        case "scene_3d": return scene3dRoute
        case "record": return recordRoute
        case "kanban": return kanbanRoute
        case "web": return webRoute
        case "fallback": return fallbackRoute
        case "unknown": return emptyRoute
        }
        return otherwise
    }

    // A kind without a line draws the simplified view.
    function routeFor(kind) {
        return routeOr(kind, simplifiedRoute)
    }

    // The renderer is the loader of its view: sized by its host, it sizes the view to itself; else
    // it takes the view's size. A wrapping item would be one more item and scene-graph node in every
    // tile of a grid.
    sourceComponent: renderer.body === AssetRendering.Widget ? renderer.routeFor(inputs.kind)
                   : renderer.body === AssetRendering.Preview ? previewRoute
                   : placeholderRoute

    Component {
        id: emptyRoute
        Item { objectName: "rendererEmpty" }
    }

    Component {
        id: placeholderRoute
        RendererPlaceholder {
            objectName: "rendererPlaceholder"
            text: inputs.placeholderText
            isDescription: inputs.placeholderIsDescription
        }
    }

    Component {
        id: previewRoute
        ChangePreviewCard {
            objectName: "rendererPreview"
            asset: renderer.asset
        }
    }

    Component {
        id: tableRoute
        TableWidgetView {
            objectName: "rendererTable"
            payloadSource: inputs
            assetId: inputs.assetId
            size: renderer.size
            maxVisibleRows: renderer.maxVisibleTableRows
            annotateCallback: renderer.annotateAdapter
            annotatedItemLabels: renderer.itemLabels
            selectCallback: renderer.selectAdapter
            fullContent: renderer.fullContent
        }
    }

    // A list draws with the application's list view, or with the Panewright module when the world
    // turns it on and the host annotates nothing (the module has no annotations).
    Component {
        id: listRoute
        ListWidgetView {
            objectName: "rendererList"
            payloadSource: inputs
            assetId: inputs.assetId
            annotateCallback: renderer.annotateAdapter
            annotatedItemLabels: renderer.itemLabels
            size: renderer.size
            maxVisibleItems: renderer.maxVisibleListItems
            selectCallback: renderer.selectAdapter
            actionCallback: renderer.itemAction
            addItemCallback: renderer.addItemAsAsset
            quickAddCallback: renderer.quickAddAdapter
        }
    }

    Component {
        id: moduleListRoute
        ModuleListView {
            objectName: "rendererModuleList"
            payload: renderer.payload
            size: renderer.size
            maxVisibleItems: renderer.maxVisibleListItems
            selectCallback: renderer.selectAdapter
            actionCallback: renderer.itemAction
            quickAddCallback: renderer.quickAddAdapter
        }
    }

    Component {
        id: keyValueRoute
        KeyValueWidgetView {
            objectName: "rendererKeyValue"
            payloadSource: inputs
            size: renderer.size
            maxVisibleListItems: renderer.maxVisibleListItems
            fullContent: renderer.fullContent
        }
    }

    Component {
        id: chartRoute
        ChartWidgetView {
            objectName: "rendererChart"
            payloadSource: inputs
            size: renderer.size
        }
    }

    Component {
        id: metricRoute
        MetricWidgetView {
            objectName: "rendererMetric"
            payloadSource: inputs
            size: renderer.size
        }
    }

    Component {
        id: planRoute
        PlanWidgetView {
            objectName: "rendererPlan"
            payloadSource: inputs
            size: renderer.size
            maxVisibleSteps: AssetRendering.planStepLimit(renderer.fullContent, renderer.maxVisiblePlanSteps) ?? -1
        }
    }

    Component {
        id: recordRoute
        RecordWidgetView {
            objectName: "rendererRecord"
            payloadSource: inputs
            size: renderer.size
            maxVisibleItems: renderer.maxVisibleListItems
            fullContent: renderer.fullContent
        }
    }

    Component {
        id: kanbanRoute
        KanbanWidgetView {
            objectName: "rendererKanban"
            payloadSource: inputs
            size: renderer.size
            fullContent: renderer.fullContent
        }
    }

    Component {
        id: statusRoute
        StatusCard {
            objectName: "rendererStatus"
            payloadSource: inputs
            reconnect: renderer.reconnectAdapter
        }
    }

    Component {
        id: documentRoute
        DocumentWidgetView {
            objectName: "rendererDocument"
            asset: renderer.asset
            size: renderer.size
            fullContent: renderer.fullContent
            maxVisibleBlocks: renderer.maxVisibleDocumentBlocks ?? -1
        }
    }

    Component {
        id: consoleRoute
        ConsoleWidgetView {
            objectName: "rendererConsole"
            payloadSource: inputs
            sceneStream: renderer.sceneStream
            fullContent: renderer.fullContent
            selectedSessionIndex: 0
            hasUserSelectedTab: false
            maxVisibleLines: 7
        }
    }

    Component {
        id: calendarRoute
        CalendarWidgetView {
            objectName: "rendererCalendar"
            payloadSource: inputs
            size: renderer.size
        }
    }

    Component {
        id: mapRoute
        MapWidgetView {
            objectName: "rendererMap"
            payloadSource: inputs
            size: renderer.size
            fullContent: renderer.fullContent
        }
    }

    Component {
        id: imageRoute
        ImageWidgetView {
            objectName: "rendererImage"
            payloadSource: inputs
            size: renderer.size
        }
    }

    Component {
        id: videoRoute
        VideoWidgetView {
            objectName: "rendererVideo"
            payloadSource: inputs
            size: renderer.size
        }
    }

    Component {
        id: galleryRoute
        GalleryWidgetView {
            objectName: "rendererGallery"
            payloadSource: inputs
            size: renderer.size
        }
    }

    Component {
        id: scene3dRoute
        Scene3DWidgetView {
            objectName: "rendererScene3D"
            payloadSource: inputs
            size: renderer.size
            fullContent: renderer.fullContent
            initialCamera: SceneCameras.initialCamera(renderer.asset)
            onCameraChange: camera => {
                if (renderer.cameraChange)
                    renderer.cameraChange(camera);
            }
        }
    }

    // A web payload. The view (and the browser engine with it) is loaded only when one is drawn, and
    // only in a program that set the engine up.
    Component {
        id: webRoute
        Loader {
            objectName: "rendererWeb"
            source: WebWidgets.available ? WebWidgets.enginePage("qrc:/qt/qml/Tarvik/Widgets/WebWidgetView.qml") : ""
            onLoaded: {
                item.payload = Qt.binding(() => renderer.payload)
                item.size = Qt.binding(() => renderer.size)
                item.fullContent = Qt.binding(() => renderer.fullContent)
                item.assetId = Qt.binding(() => renderer.asset.id)
                item.interactive = Qt.binding(() => renderer.webviewInteractive)
                item.expand = Qt.binding(() => renderer.expandWebview)
                item.selectionEnabled = Qt.binding(() => renderer.webSelectionEnabled)
                item.selectedAnchors = Qt.binding(() => renderer.webSelectedAnchors)
                item.anchorTap = Qt.binding(() => renderer.webAnchorTap)
                item.refreshToken = Qt.binding(() => renderer.webRefreshToken)
            }
        }
    }

    // An unknown kind rescued as a list or key-value payload: the update banner, then that payload.
    Component {
        id: fallbackRoute
        Column {
            objectName: "rendererFallback"
            width: renderer.width
            FallbackBanner {
                id: banner
                width: parent.width
                typeText: inputs.fallbackType
            }
            Loader {
                id: inner
                width: parent.width
                height: Math.max(0, renderer.height - banner.height)
                sourceComponent: renderer.routeOr(inputs.drawnKind, placeholderRoute)
            }
        }
    }

    // A kind this build cannot draw yet: the banner with the kind, then the cell's description.
    Component {
        id: simplifiedRoute
        Column {
            objectName: "rendererSimplified"
            width: renderer.width
            FallbackBanner {
                id: pendingBanner
                width: parent.width
                typeText: inputs.kind
            }
            RendererPlaceholder {
                id: pendingText
                width: parent.width
                text: inputs.placeholderText
                isDescription: inputs.placeholderIsDescription
            }
        }
    }
}
