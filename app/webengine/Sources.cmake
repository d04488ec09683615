# The sources that reach the browser engine. They are built into tarvik_webengine (app/webengine),
# and left out of the libraries whose folders hold them, so that those libraries, and a program
# that links only them, need none of the engine's libraries.
set(TARVIK_WEBENGINE_SOURCES)
foreach(file
    widgets/web/WidgetProfile
    widgets/web/bridge/PageBridge widgets/web/bridge/PageTokenInterceptor widgets/web/bridge/WebFileTransfer
    widgets/web/browser/BrowserCell widgets/web/browser/BrowserHostView widgets/web/browser/BrowserCellRegistry
    widgets/web/browser/BrowserCoordinator widgets/web/browser/BrowserProfile widgets/web/browser/BrowserProfileSync
    widgets/web/browser/BrowserToolPages
    widgets/web/experience/ExperienceBridge widgets/web/experience/ExperienceSchemeHandler
    widgets/web/held/HeldPages widgets/web/widget/ViewScript widgets/web/widget/WidgetWebBridge
    jobs/chat/ChatBridge jobs/chat/JobConversationModel jobs/chat/ChatWebViewCache
    cells/history/PreviewProfile)
  list(APPEND TARVIK_WEBENGINE_SOURCES "${CMAKE_CURRENT_LIST_DIR}/../${file}.cpp"
    "${CMAKE_CURRENT_LIST_DIR}/../${file}.h")
endforeach()
list(TRANSFORM TARVIK_WEBENGINE_SOURCES REPLACE "/webengine/\\.\\./" "/")
