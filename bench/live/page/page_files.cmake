# The live page's files: the exact request path and the file in this folder;
# a file served at two paths is compiled in once.
set(LIVE_PAGE_FILES
    "/|index.html"
    "/index.html|index.html"
    "/favicon.svg|favicon.svg"
    "/link.js|link.js"
    "/panel.css|panel.css"
    "/panel.js|panel.js"
    "/recording.js|recording.js"
    "/key_events.js|key_events.js"
)
