/*
 * Stands in for the Win32 file calls and the C runtime's descriptor calls with a file system held
 * in memory, so that code written for Windows can run natively under test. All state sits in one
 * object: paths lead to nodes by index, handles refer to nodes, descriptors to handles and streams
 * to descriptors. A stream's reads and writes therefore come down to ReadFile and WriteFile. Many
 * calls add a line of text to a list that a test can compare, and changes in one chosen folder
 * also go to a power-cut log. A test resets the state, seeds folders and files, starts the
 * recording and then runs the code.
 */
#include "tests/windows_twin/recording_windows.h"

#include <io.h>
#include <string.h>
#include <windows.h>

#include <map>

namespace {

// A file or folder apart from its path, so an open handle keeps its file through a rename. Nodes
// are never erased from the list, even once nameless, because handles and names hold their index.
struct Node {
    bool folder = false;
    std::vector<unsigned char> bytes;
    bool read_only = false;
    bool delete_pending = false;
    std::string name;  // the path it has while delete_pending
    int logged = -1;   // the power-cut log's number for it
};

// One CreateFileA result with its own position, so two handles on one file move independently. A
// closed entry stays in the list with open false, which keeps later handle values from shifting or
// being reused.
struct Open {
    int node;
    DWORD access;
    DWORD share;
    size_t position = 0;
    bool open = true;
};

// Paths are matched exactly as spelled, case included, with the backslash as the separator. The
// log is borrowed: whoever passes it keeps it alive while it is set here.
struct System {
    std::string profile;
    std::vector<Node> nodes;
    std::map<std::string, int> names;
    std::vector<Open> handles;
    std::map<int, HANDLE> descriptors;
    std::map<FILE *, int> streams;
    // Starts past 0, 1 and 2, the numbers of the standard streams.
    int next_descriptor = 3;
    DWORD last_error = 0;
    std::string recorded_folder;
    PowerCutLog *log = nullptr;
    std::vector<std::string> calls;
};
System sys;

// Handle values are this base plus the index in the list of handles, so no valid handle is null.
const uintptr_t FIRST_HANDLE = 0x100;

void call(const std::string &line) { sys.calls.push_back(line); }

// Returns 0 so that a BOOL function can fail in one statement; functions with another failure
// value add it after a comma.
BOOL fail(DWORD error) {
    sys.last_error = error;
    return 0;
}

// The subtraction is unsigned, so null and INVALID_HANDLE_VALUE wrap to huge indexes and fail the
// range check. The pointer holds until the next CreateFileA, which may move the list.
Open *open_of(HANDLE handle) {
    uintptr_t index = reinterpret_cast<uintptr_t>(handle) - FIRST_HANDLE;
    if (index >= sys.handles.size() || !sys.handles[index].open) return nullptr;
    return &sys.handles[index];
}

int node_at(const std::string &path) {
    auto found = sys.names.find(path);
    return found == sys.names.end() ? -1 : found->second;
}

// For "C:\a\b.dat" this gives "C:\a"; a path with no backslash has an empty parent.
std::string parent_of(const std::string &path) {
    size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The name within the recorded folder; empty for a path elsewhere.
std::string recorded_name(const std::string &path) {
    // With no log set every path counts as elsewhere, so callers that get a name back may use the
    // log without checking it.
    if (!sys.log || parent_of(path) != sys.recorded_folder) return std::string();
    return path.substr(sys.recorded_folder.size() + 1);
}

std::vector<Open *> opens_on(int node) {
    std::vector<Open *> found;
    for (Open &open : sys.handles)
        if (open.open && open.node == node) found.push_back(&open);
    return found;
}

// Flags are joined in the order listed here, whatever order the caller combined them in, so the
// recorded text is stable.
std::string share_text(DWORD share) {
    std::string text;
    for (auto [bit, name] : {std::pair<DWORD, const char *>{FILE_SHARE_READ, "FILE_SHARE_READ"},
                             {FILE_SHARE_WRITE, "FILE_SHARE_WRITE"},
                             {FILE_SHARE_DELETE, "FILE_SHARE_DELETE"}})
        if (share & bit) text += (text.empty() ? "" : " | ") + std::string(name);
    return text.empty() ? "0" : text;
}

std::string access_text(DWORD access) {
    if (access == (GENERIC_READ | GENERIC_WRITE)) return "GENERIC_READ | GENERIC_WRITE";
    if (access == GENERIC_READ) return "GENERIC_READ";
    if (access == GENERIC_WRITE) return "GENERIC_WRITE";
    return std::to_string(access);
}

// The name goes, and with it the file once no handle holds it.
void remove_name(const std::string &path) {
    sys.names.erase(path);
    std::string name = recorded_name(path);
    if (!name.empty()) sys.log->remove(name);
}

DWORD attributes_of(const Node &node) {
    if (node.folder) return FILE_ATTRIBUTE_DIRECTORY;
    return FILE_ATTRIBUTE_ARCHIVE | (node.read_only ? FILE_ATTRIBUTE_READONLY : 0);
}

// A stream over a descriptor, reading and writing through its handle.
ssize_t stream_read(void *cookie, char *bytes, size_t size) {
    DWORD read = 0;
    if (!ReadFile(sys.descriptors[static_cast<int>(reinterpret_cast<intptr_t>(cookie))], bytes,
                  static_cast<DWORD>(size), &read, nullptr))
        return -1;
    return read;
}

// Runs when stdio empties its buffer, not at each fwrite, so bytes still buffered are missing from
// the file and from the log until fflush or fclose.
ssize_t stream_write(void *cookie, const char *bytes, size_t size) {
    DWORD written = 0;
    if (!WriteFile(sys.descriptors[static_cast<int>(reinterpret_cast<intptr_t>(cookie))], bytes,
                   static_cast<DWORD>(size), &written, nullptr))
        return -1;
    return written;
}

int stream_close(void *cookie) {
    int fd = static_cast<int>(reinterpret_cast<intptr_t>(cookie));
    // The cookie carries just the descriptor, so the stream's entry is found by value. It goes
    // before the FILE is freed, or _fileno would still answer for a dead pointer.
    for (auto stream = sys.streams.begin(); stream != sys.streams.end(); ++stream)
        if (stream->second == fd) {
            sys.streams.erase(stream);
            break;
        }
    return _close(fd);
}

}  // namespace

namespace windows_twin {

// Handle and descriptor numbers start over, so a handle or stream kept from before would reach the
// new state's entries. Close them first.
void reset(const std::string &profile) {
    sys = System{};
    sys.profile = profile;
}

// The parent is not checked, which lets a test seed a root folder that CreateDirectoryA would
// refuse.
void make_folder(const std::string &path) {
    sys.names[path] = static_cast<int>(sys.nodes.size());
    Node folder;
    folder.folder = true;
    sys.nodes.push_back(folder);
}

// The file gets no number in the log, so seed it before record_changes if its writes are to be
// logged.
void put_file(const std::string &path, const std::vector<unsigned char> &bytes) {
    sys.names[path] = static_cast<int>(sys.nodes.size());
    Node file;
    file.bytes = bytes;
    sys.nodes.push_back(file);
}

// A file waiting for its last handle to close still has its name, so it still appears here.
FolderState folder_state(const std::string &folder) {
    FolderState state;
    for (const auto &[path, node] : sys.names)
        if (parent_of(path) == folder && !sys.nodes[node].folder)
            state[path.substr(folder.size() + 1)] = sys.nodes[node].bytes;
    return state;
}

bool handles_open() {
    for (const Open &open : sys.handles)
        if (open.open) return true;
    return false;
}

// Files already there are given to the log as its starting contents. A null log stops the
// recording.
void record_changes(const std::string &folder, PowerCutLog *log) {
    sys.recorded_folder = folder;
    sys.log = log;
    if (!log) return;
    for (const auto &[path, node] : sys.names)
        if (parent_of(path) == folder) sys.nodes[node].logged = log->starting_file(path.substr(folder.size() + 1));
}

const std::vector<std::string> &calls() { return sys.calls; }

}  // namespace windows_twin

HANDLE CreateFileA(LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD disposition, DWORD flags,
                   HANDLE) {
    // Recorded before any check, so refused attempts appear in the list too.
    call("CreateFileA(" + std::string(path) + ", " + access_text(access) + ", " + share_text(share) + ", " +
         (disposition == OPEN_ALWAYS ? "OPEN_ALWAYS" : disposition == OPEN_EXISTING ? "OPEN_EXISTING" : "?") +
         (flags & FILE_FLAG_OPEN_REPARSE_POINT ? ", FILE_FLAG_OPEN_REPARSE_POINT" : "") +
         (flags & FILE_FLAG_BACKUP_SEMANTICS ? ", FILE_FLAG_BACKUP_SEMANTICS" : "") + ")");
    int parent = node_at(parent_of(path));
    if (parent < 0 || !sys.nodes[parent].folder) return fail(ERROR_PATH_NOT_FOUND), INVALID_HANDLE_VALUE;
    int node = node_at(path);
    if (node >= 0) {
        const Node &found = sys.nodes[node];
        // A deleted file that is still held open keeps its name taken: it can be neither opened
        // nor created anew until the last handle closes.
        if (found.delete_pending) return fail(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
        if (found.folder && !(flags & FILE_FLAG_BACKUP_SEMANTICS)) return fail(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
        if ((access & GENERIC_WRITE) && found.read_only) return fail(ERROR_ACCESS_DENIED), INVALID_HANDLE_VALUE;
        for (const Open *other : opens_on(node)) {
            // Sharing is checked both ways: what is asked for now against what each earlier handle
            // shares, and what each earlier handle may do against what is shared now. A writer
            // already open thus refuses a newcomer that does not pass FILE_SHARE_WRITE.
            bool refused = ((access & GENERIC_READ) && !(other->share & FILE_SHARE_READ)) ||
                           ((access & GENERIC_WRITE) && !(other->share & FILE_SHARE_WRITE)) ||
                           ((other->access & GENERIC_READ) && !(share & FILE_SHARE_READ)) ||
                           ((other->access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE));
            if (refused) return fail(ERROR_SHARING_VIOLATION), INVALID_HANDLE_VALUE;
        }
        // The open succeeds all the same; with OPEN_ALWAYS this code is how a caller tells an
        // existing file from a new one, which leaves 0.
        sys.last_error = disposition == OPEN_ALWAYS ? ERROR_ALREADY_EXISTS : 0;
    } else {
        if (disposition == OPEN_EXISTING) return fail(ERROR_FILE_NOT_FOUND), INVALID_HANDLE_VALUE;
        node = static_cast<int>(sys.nodes.size());
        sys.nodes.push_back(Node{});
        sys.names[path] = node;
        std::string name = recorded_name(path);
        if (!name.empty()) sys.nodes[node].logged = sys.log->make_file(name);
        sys.last_error = 0;
    }
    sys.handles.push_back(Open{node, access, share});
    return reinterpret_cast<HANDLE>(FIRST_HANDLE + sys.handles.size() - 1);
}

BOOL CloseHandle(HANDLE handle) {
    call("CloseHandle");
    Open *open = open_of(handle);
    if (!open) return fail(ERROR_INVALID_HANDLE);
    // Marked closed before the count below, or this handle would itself keep a pending delete from
    // finishing.
    open->open = false;
    Node &node = sys.nodes[open->node];
    if (node.delete_pending && opens_on(open->node).empty()) {
        node.delete_pending = false;
        remove_name(node.name);
    }
    return 1;
}

DWORD GetFileType(HANDLE handle) { return open_of(handle) ? FILE_TYPE_DISK : 0; }

BOOL GetFileInformationByHandle(HANDLE handle, BY_HANDLE_FILE_INFORMATION *info) {
    Open *open = open_of(handle);
    if (!open) return fail(ERROR_INVALID_HANDLE);
    const Node &node = sys.nodes[open->node];
    *info = {};
    info->dwFileAttributes = attributes_of(node);
    // A node has one path at most here, as there are no hard links.
    info->nNumberOfLinks = 1;
    info->nFileSizeLow = static_cast<DWORD>(node.bytes.size());
    return 1;
}

// Moves from the start of the file only. The position may lie past the end; the file grows when
// something is written or the end is set there.
DWORD SetFilePointer(HANDLE handle, LONG distance, PLONG, DWORD method) {
    Open *open = open_of(handle);
    if (!open || method != FILE_BEGIN || distance < 0) return fail(ERROR_INVALID_HANDLE), INVALID_SET_FILE_POINTER;
    open->position = static_cast<size_t>(distance);
    return static_cast<DWORD>(distance);
}

BOOL SetEndOfFile(HANDLE handle) {
    call("SetEndOfFile");
    Open *open = open_of(handle);
    if (!open || !(open->access & GENERIC_WRITE)) return fail(ERROR_ACCESS_DENIED);
    Node &node = sys.nodes[open->node];
    // Cuts or extends: at position 4 a 10 byte file keeps its first 4 bytes, while at position 12
    // it gains 2 zero bytes.
    node.bytes.resize(open->position);
    if (sys.log && node.logged >= 0) sys.log->cut(node.logged, open->position);
    return 1;
}

BOOL WriteFile(HANDLE handle, LPCVOID bytes, DWORD count, LPDWORD written, LPOVERLAPPED) {
    call("WriteFile(" + std::to_string(count) + " bytes)");
    Open *open = open_of(handle);
    if (!open || !(open->access & GENERIC_WRITE)) return fail(ERROR_ACCESS_DENIED);
    Node &node = sys.nodes[open->node];
    const unsigned char *from = static_cast<const unsigned char *>(bytes);
    // Grows the file only where the write passes its end: 4 bytes at position 8 of a 10 byte file
    // make it 12. A gap before the position is filled with zeros.
    if (node.bytes.size() < open->position + count) node.bytes.resize(open->position + count);
    memcpy(node.bytes.data() + open->position, from, count);
    if (sys.log && node.logged >= 0)
        sys.log->write(node.logged, open->position, std::vector<unsigned char>(from, from + count));
    open->position += count;
    *written = count;
    return 1;
}

BOOL ReadFile(HANDLE handle, LPVOID bytes, DWORD count, LPDWORD read, LPOVERLAPPED) {
    Open *open = open_of(handle);
    if (!open || !(open->access & GENERIC_READ)) return fail(ERROR_ACCESS_DENIED);
    const Node &node = sys.nodes[open->node];
    // At or past the end this is 0, and the read succeeds with no bytes, which a stream takes as
    // end of file. With 2 bytes left, a request for 4 gets 2.
    size_t left = open->position < node.bytes.size() ? node.bytes.size() - open->position : 0;
    size_t taken = left < count ? left : count;
    memcpy(bytes, node.bytes.data() + open->position, taken);
    open->position += taken;
    *read = static_cast<DWORD>(taken);
    return 1;
}

// The bytes are already in the node, so a flush matters just to the log, which learns that this
// file's contents were synced.
BOOL FlushFileBuffers(HANDLE handle) {
    call("FlushFileBuffers");
    Open *open = open_of(handle);
    if (!open || !(open->access & GENERIC_WRITE)) return fail(ERROR_ACCESS_DENIED);
    const Node &node = sys.nodes[open->node];
    if (sys.log && node.logged >= 0) sys.log->sync_file(node.logged);
    return 1;
}

BOOL DeleteFileA(LPCSTR path) {
    call("DeleteFileA(" + std::string(path) + ")");
    int node = node_at(path);
    if (node < 0) return fail(ERROR_FILE_NOT_FOUND);
    Node &found = sys.nodes[node];
    if (found.folder || found.read_only || found.delete_pending) return fail(ERROR_ACCESS_DENIED);
    std::vector<Open *> opens = opens_on(node);
    // Every open handle must have allowed deletion, or the file stays untouched.
    for (const Open *open : opens)
        if (!(open->share & FILE_SHARE_DELETE)) return fail(ERROR_SHARING_VIOLATION);
    if (opens.empty()) {
        remove_name(path);
    } else {
        found.delete_pending = true;
        found.name = path;
    }
    return 1;
}

BOOL MoveFileExA(LPCSTR existing, LPCSTR replacement, DWORD flags) {
    call("MoveFileExA(" + std::string(existing) + ", " + replacement + ", " +
         (flags & MOVEFILE_REPLACE_EXISTING ? "MOVEFILE_REPLACE_EXISTING" : "0") +
         (flags & MOVEFILE_WRITE_THROUGH ? " | MOVEFILE_WRITE_THROUGH" : "") + ")");
    int from = node_at(existing);
    if (from < 0 || sys.nodes[from].delete_pending) return fail(ERROR_FILE_NOT_FOUND);
    for (const Open *open : opens_on(from))
        if (!(open->share & FILE_SHARE_DELETE)) return fail(ERROR_SHARING_VIOLATION);
    int to = node_at(replacement);
    if (to >= 0) {
        if (!(flags & MOVEFILE_REPLACE_EXISTING)) return fail(ERROR_ALREADY_EXISTS);
        // An open handle on the target refuses the replacement whatever it shares, unlike one on
        // the source, which passes if it shares deletion.
        if (sys.nodes[to].folder || sys.nodes[to].read_only || !opens_on(to).empty()) return fail(ERROR_ACCESS_DENIED);
    }
    // Only the name moves, so handles on the source stay valid. A replaced file's node remains in
    // the list without a name.
    sys.names.erase(existing);
    sys.names[replacement] = from;
    std::string from_name = recorded_name(existing), to_name = recorded_name(replacement);
    if (!from_name.empty() && !to_name.empty()) {
        sys.log->rename(from_name, to_name);
        // Without the write-through flag the log has the rename but no sync of names after it.
        if (flags & MOVEFILE_WRITE_THROUGH) sys.log->sync_names();
    }
    return 1;
}

DWORD GetFileAttributesA(LPCSTR path) {
    int node = node_at(path);
    if (node < 0) return fail(ERROR_FILE_NOT_FOUND), INVALID_FILE_ATTRIBUTES;
    return attributes_of(sys.nodes[node]);
}

BOOL CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES) {
    call("CreateDirectoryA(" + std::string(path) + ")");
    if (node_at(path) >= 0) return fail(ERROR_ALREADY_EXISTS);
    int parent = node_at(parent_of(path));
    if (parent < 0 || !sys.nodes[parent].folder) return fail(ERROR_PATH_NOT_FOUND);
    windows_twin::make_folder(path);
    return 1;
}

// Expands the one string "%userprofile%", matched whole and in lower case; other text is returned
// as it is. The result counts the terminator: a 4 character profile needs 5, and a buffer of 4 is
// left unwritten.
DWORD ExpandEnvironmentStringsA(LPCSTR source, LPSTR destination, DWORD size) {
    std::string expanded = strcmp(source, "%userprofile%") == 0 ? sys.profile : source;
    DWORD needed = static_cast<DWORD>(expanded.size() + 1);
    if (destination && needed <= size) memcpy(destination, expanded.c_str(), needed);
    return needed;
}

DWORD GetLastError(void) { return sys.last_error; }

// Returns at once and leaves the wait in the list of calls, so tests lose no time.
void Sleep(DWORD ms) { call("Sleep(" + std::to_string(ms) + ")"); }

// The clock stands still, so a value derived from it is the same in each run.
DWORD GetTickCount(void) { return 0; }

// From here the descriptor owns the handle: _close closes it.
int _open_osfhandle(intptr_t handle, int) {
    int fd = sys.next_descriptor++;
    sys.descriptors[fd] = reinterpret_cast<HANDLE>(handle);
    return fd;
}

FILE *_fdopen(int fd, const char *mode) {
    cookie_io_functions_t functions{};
    functions.read = stream_read;
    functions.write = stream_write;
    functions.close = stream_close;
    // The descriptor number itself travels as the cookie pointer, so there is nothing to allocate
    // or free. If no stream is made, the descriptor stays open and remains the caller's.
    FILE *file = fopencookie(reinterpret_cast<void *>(static_cast<intptr_t>(fd)), mode, functions);
    if (file) sys.streams[file] = fd;
    return file;
}

int _close(int fd) {
    auto found = sys.descriptors.find(fd);
    if (found == sys.descriptors.end()) return -1;
    HANDLE handle = found->second;
    sys.descriptors.erase(found);
    return CloseHandle(handle) ? 0 : -1;
}

// Reaches what WriteFile has been given, so a caller writing through a stream must fflush it
// first.
int _commit(int fd) {
    auto found = sys.descriptors.find(fd);
    return found != sys.descriptors.end() && FlushFileBuffers(found->second) ? 0 : -1;
}

int _fileno(FILE *file) {
    auto found = sys.streams.find(file);
    return found == sys.streams.end() ? -1 : found->second;
}
