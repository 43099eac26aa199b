// A slow installation medium: a folder mirrored read-only through FUSE, where every read of the
// files whose path matches one of the patterns is held for a while first, as an optical drive
// holds a read while it spins up or seeks. Only reads are held: under Wine, the server opens files for every
// process, and holding an open would stop the whole session, not the reader alone. Each hold is
// logged, with the reader's command line, as it begins and ends, so that a test knows when one is
// on and whose it is.
// A Linux program, built by the test build with the host's compiler.
// Usage: slow_medium SOURCE MOUNT_POINT HOLD_MS LOG PATTERN...
//   Each PATTERN is fnmatch's, on the path below SOURCE ("driver/*.inf"); runs in the foreground
//   until unmounted. Exit status 4: the system refused the mount.
#define FUSE_USE_VERSION 312
#define _GNU_SOURCE

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <fuse.h>
#include <limits.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

static struct {
    int source; // the mirrored folder, held open
    long holdMs;
    int log;
    char** patterns; // ends with a null

} slow;

// The path below the source, as openat takes it: "." for the root.
static const char* Relative(const char* path) {
    while (*path == '/') ++path;
    return *path ? path : ".";
}

static int Getattr(const char* path, struct stat* st, struct fuse_file_info* fi) {
    (void)fi;
    if (fstatat(slow.source, Relative(path), st, AT_SYMLINK_NOFOLLOW) != 0) return -errno;
    st->st_mode &= ~(mode_t)(S_IWUSR | S_IWGRP | S_IWOTH);
    return 0;
}

static int Readdir(const char* path, void* buffer, fuse_fill_dir_t fill, off_t offset,
                   struct fuse_file_info* fi, enum fuse_readdir_flags flags) {
    (void)offset, (void)fi, (void)flags;
    int fd = openat(slow.source, Relative(path), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return -errno;
    DIR* dir = fdopendir(fd);
    if (!dir) {
        int error = errno;
        close(fd);
        return -error;
    }
    for (struct dirent* entry; (entry = readdir(dir));) {
        struct stat st = {.st_ino = entry->d_ino, .st_mode = (mode_t)(DTTOIF(entry->d_type))};
        if (fill(buffer, entry->d_name, &st, 0, 0)) break;
    }
    closedir(dir);
    return 0;
}

static bool Held(const char* path) {
    for (char** pattern = slow.patterns; *pattern; ++pattern)
        if (fnmatch(*pattern, Relative(path), FNM_PATHNAME) == 0) return true;
    return false;
}

static int Open(const char* path, struct fuse_file_info* fi) {
    if ((fi->flags & O_ACCMODE) != O_RDONLY) return -EROFS;
    int fd = openat(slow.source, Relative(path), O_RDONLY);
    if (fd < 0) return -errno;
    fi->fh = (uint64_t)fd;
    // Past the page cache, so that every read comes here and is held: one reader's held read
    // would otherwise fill the cache for another, which then waits on the first, not on the drive.
    fi->direct_io = Held(path);
    return 0;
}

// One line to the log, written at once, so that lines of readers held side by side stay whole.
static void Log(const char* what, const char* path, off_t offset, const char* reader) {
    char line[PATH_MAX + 512];
    int length =
        snprintf(line, sizeof line, "%s %s at %lld by %s\n", what, Relative(path), (long long)offset, reader);
    if (length > 0 && write(slow.log, line, (size_t)length) < 0)
        perror("slow_medium: could not write the log");
}

// The command line of the reading process, its arguments separated by spaces: a Wine process
// shows its Windows command line there.
static void Reader(char* name, size_t size) {
    char file[64];
    snprintf(file, sizeof file, "/proc/%d/cmdline", (int)fuse_get_context()->pid);
    name[0] = '\0';
    int fd = open(file, O_RDONLY);
    if (fd < 0) return;
    ssize_t length = read(fd, name, size - 1);
    close(fd);
    if (length <= 0) return;
    for (ssize_t i = 0; i < length; ++i)
        if (name[i] == '\0' || name[i] == '\n') name[i] = ' ';
    // Wine leaves room after a command line.
    while (length > 0 && name[length - 1] == ' ') --length;
    name[length] = '\0';
}

static int Read(const char* path, char* buffer, size_t size, off_t offset, struct fuse_file_info* fi) {
    if (Held(path)) {
        char reader[1024];
        Reader(reader, sizeof reader);
        Log("holding", path, offset, reader);
        struct timespec hold = {.tv_sec = slow.holdMs / 1000, .tv_nsec = (slow.holdMs % 1000) * 1000000};
        while (nanosleep(&hold, &hold) != 0 && errno == EINTR) {
        }
        Log("released", path, offset, reader);
    }
    ssize_t got = pread((int)fi->fh, buffer, size, offset);
    return got < 0 ? -errno : (int)got;
}

static int Release(const char* path, struct fuse_file_info* fi) {
    (void)path;
    close((int)fi->fh);
    return 0;
}

static int Statfs(const char* path, struct statvfs* st) {
    (void)path;
    return fstatvfs(slow.source, st) == 0 ? 0 : -errno;
}

static const struct fuse_operations kOperations = {
    .getattr = Getattr,
    .readdir = Readdir,
    .open = Open,
    .read = Read,
    .release = Release,
    .statfs = Statfs,
};

int main(int argc, char* argv[]) {
    if (argc < 6) {
        fprintf(stderr, "usage: slow_medium SOURCE MOUNT_POINT HOLD_MS LOG PATTERN...\n");
        return 2;
    }
    slow.source = open(argv[1], O_RDONLY | O_DIRECTORY);
    if (slow.source < 0) {
        fprintf(stderr, "slow_medium: could not open the folder %s: %s\n", argv[1], strerror(errno));
        return 2;
    }
    char* end = NULL;
    slow.holdMs = strtol(argv[3], &end, 10);
    if (*argv[3] == '\0' || *end != '\0' || slow.holdMs < 0) {
        fprintf(stderr, "slow_medium: the hold is not a number of milliseconds: %s\n", argv[3]);
        return 2;
    }
    slow.patterns = argv + 5;
    slow.log = open(argv[4], O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (slow.log < 0) {
        fprintf(stderr, "slow_medium: could not open the log %s: %s\n", argv[4], strerror(errno));
        return 2;
    }
    // Read-only, as a CD is.
    char* options[] = {argv[0], "-o", "ro,fsname=slow_medium,subtype=slow_medium", NULL};
    struct fuse_args args = FUSE_ARGS_INIT(3, options);
    struct fuse* fuse = fuse_new(&args, &kOperations, sizeof kOperations, NULL);
    if (!fuse) return 2;
    if (fuse_mount(fuse, argv[2]) != 0) {
        fuse_destroy(fuse);
        return 4;
    }
    // Ends the loop on SIGTERM, SIGINT and SIGHUP, and when the medium is unmounted.
    int status = fuse_set_signal_handlers(fuse_get_session(fuse));
    if (status == 0) {
        // Readers held side by side, and everything else meanwhile, each on a thread of its own.
        struct fuse_loop_config* config = fuse_loop_cfg_create();
        fuse_loop_cfg_set_max_threads(config, 32);
        status = fuse_loop_mt(fuse, config);
        fuse_loop_cfg_destroy(config);
        fuse_remove_signal_handlers(fuse_get_session(fuse));
    }
    fuse_unmount(fuse);
    fuse_destroy(fuse);
    return status == 0 ? 0 : 1;
}
