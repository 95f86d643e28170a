# Writes OUTPUT, a C++ file holding the page files that PAGE_DIR's
# page_files.cmake lists, as byte arrays with their paths and content types.
include(${PAGE_DIR}/page_files.cmake)

set(arrays "")
set(table "")
set(embedded "")  # the files compiled in so far; page_file_N is the Nth
foreach(entry IN LISTS LIVE_PAGE_FILES)
    string(REPLACE "|" ";" parts "${entry}")
    list(GET parts 0 request_path)
    list(GET parts 1 file_name)
    list(FIND embedded "${file_name}" index)
    if(index EQUAL -1)
        list(LENGTH embedded index)
        list(APPEND embedded "${file_name}")
        set(compile_in TRUE)
    else()
        set(compile_in FALSE)
    endif()
    file(READ "${PAGE_DIR}/${file_name}" hex HEX)
    string(LENGTH "${hex}" hex_length)
    math(EXPR size "${hex_length} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],)(0x[0-9a-f][0-9a-f],))"
           "\\1\n" bytes "${bytes}")
    get_filename_component(extension "${file_name}" LAST_EXT)
    if(extension STREQUAL ".html")
        set(content_type "text/html; charset=utf-8")
    elseif(extension STREQUAL ".css")
        set(content_type "text/css; charset=utf-8")
    elseif(extension STREQUAL ".js")
        set(content_type "text/javascript; charset=utf-8")
    elseif(extension STREQUAL ".svg")
        set(content_type "image/svg+xml")
    else()
        message(FATAL_ERROR "${file_name}: no content type for ${extension}")
    endif()
    if(compile_in)
        string(APPEND arrays "// ${file_name}\nconst unsigned char page_file_${index}[] = {\n${bytes}\n};\n\n")
    endif()
    string(APPEND table "    {\"${request_path}\", \"${content_type}\", page_file_${index}, ${size}},\n")
endforeach()

set(source "// Made by embed_page_files.cmake from bench/live/page/.
#include \"bench/live/page_files.h\"

namespace {

${arrays}const PageFile PAGE_FILES[] = {
${table}};

}  // namespace

const PageFile *find_page_file(const std::string &path) {
    for (const PageFile &file : PAGE_FILES)
        if (path == file.path) return &file;
    return nullptr;
}
")
file(WRITE "${OUTPUT}" "${source}")
