# The live page's files: the exact request path and the file in this folder.
set(LIVE_PAGE_FILES
    "/|index.html"
    "/panel.css|panel.css"
    "/panel.js|panel.js"
)
