// Runs part of a test in a forked child process, which may change what only
// it should see: mounts in a mount namespace of its own, resource limits,
// its user. The child works on a copy of the test's state (the loaded
// module, the host, the fixture).
#pragma once

#include <functional>

// Runs `body` in a child. The GoogleTest failures the body records there
// come back as failures of the calling test, and so does a child that ends
// by a signal or without finishing.
void run_in_child(const std::function<void()> &body);

// True when a child can have mounts of its own (root, or a user with the
// right to make a mount namespace): it tries once, in a child.
bool private_mounts_available();

// In the child: a mount namespace of its own, whose mounts no one else sees.
bool enter_private_mount_namespace();
// In the child: an empty tmpfs of `size_kb` kilobytes over `folder`.
bool mount_small_tmpfs(const char *folder, unsigned size_kb);
// In the child: `path`, a file or a folder, bound over itself read-only.
bool bind_read_only(const char *path);
// In the child: `source` (a file or a device) bound over the file `target`.
bool bind_over(const char *source, const char *target);
// In the child and in any program it then starts: a user whom file
// permissions bind. Root keeps its id but gives up the capabilities that
// override permissions, so it still reaches what root owns (a clone under
// /root, its build, its temporary folders); anyone else is bound already
// and stays.
bool become_user_bound_by_permissions();
