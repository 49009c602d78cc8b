#!/usr/bin/env bash
# Runs ./dev test the way a new user meets it: on a pristine minimal Debian 12, from a clean
# copy of the repository. Not part of ./dev test or CI; it needs root (debootstrap, mount,
# chroot). A run takes about ten minutes on 15 cores, mostly ./dev test's installs and builds.
#
#   tools/pristine-check.sh [--fresh] [--ref REF] [--dir DIR]     (or ./dev pristine ...)
#
#   --ref REF   the commit to check (default HEAD), copied with `git archive`: no .git inside
#   --dir DIR   the working folder (default build/pristine)
#   --fresh     debootstrap again instead of unpacking the base kept from an earlier run
#
# What it does:
#   1. `debootstrap --variant=minbase bookworm` from the mirror this machine's apt sources
#      name (one-line sources.list or deb822 .sources files; DEPTHRUN_PRISTINE_MIRROR
#      overrides it). debootstrap is installed with apt-get when missing. The base is kept
#      as DIR/base.tar, and later runs unpack it instead (--fresh makes a new one).
#   2. Unpacks it as DIR/root, copies /etc/resolv.conf in (so that apt reaches the mirror)
#      and the repository at REF to /root/depthrun.
#   3. Mounts proc, sys, the machine's /dev (bound alone, without /dev/pts, which nothing
#      may need) and a tmpfs on /dev/shm, as a booted Debian has: Chromium keeps shared
#      memory there, and in the bound /dev that folder would be the machine's own device
#      file system (root may write there, so Chromium runs without the tmpfs too).
#   4. Runs `./dev test` there through chroot with a clean environment (env -i HOME=/root
#      PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb), its output also in DIR/test-COMMIT.log.
#   5. Always ends what still runs in the chroot and unmounts everything, also after a
#      failure or Ctrl-C. Prints the times of ./dev test's parts, node's version inside and
#      where the log is, and exits with ./dev test's status.
#
# DIR/root stays until the next run, to look into after a failure.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
ref=HEAD
dir=$repo/build/pristine
fresh=0
SUITE=bookworm

log() { printf 'pristine: %s\n' "$*" >&2; }
usage() { sed -n '6,10p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }

while [ $# -gt 0 ]; do
  case "$1" in
    --fresh) fresh=1 ;;
    --ref|--dir)
      [ $# -ge 2 ] || { log "$1 needs a value"; usage; }
      if [ "$1" = --ref ]; then ref=$2; else dir=$2; fi
      shift
      ;;
    -h|--help) usage ;;
    *) log "unknown option '$1'"; usage ;;
  esac
  shift
done

if [ "$(id -u)" -ne 0 ]; then
  log "needs root: debootstrap, mount and chroot do (try: sudo $0)"
  exit 2
fi
dir=$(realpath -m "$dir")
root=$dir/root
base=$dir/base.tar
commit=$(git -C "$repo" rev-parse --verify "$ref^{commit}") || { log "no commit '$ref' in $repo"; exit 2; }
logfile=$dir/test-${commit:0:12}.log
mkdir -p "$dir"

# The first mirror of the suite in this machine's apt sources (one-line and deb822 files).
mirror() {
  if [ -n "${DEPTHRUN_PRISTINE_MIRROR:-}" ]; then printf '%s\n' "$DEPTHRUN_PRISTINE_MIRROR"; return; fi
  local f
  {
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -f "$f" ] || continue
      # deb [options] URI SUITE COMPONENTS...
      sed -n 's/^[[:space:]]*deb[[:space:]]\+\(\[[^]]*\][[:space:]]\+\)\{0,1\}\([^[:space:]]\+\)[[:space:]]\+\([^[:space:]]\+\).*/\2 \3/p' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -f "$f" ] || continue
      awk '
        function flush() {
          if (types ~ /(^| )deb( |$)/ && enabled != "no" && uris != "") {
            n = split(uris, u, " "); m = split(suites, s, " ")
            for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) print u[i], s[j]
          }
          types = uris = suites = enabled = ""
        }
        /^[[:space:]]*#/ { next }
        /^[[:space:]]*$/ { flush(); next }
        {
          key = tolower($1); sub(/:$/, "", key); $1 = ""; sub(/^ +/, "")
          if (key == "types") types = $0; else if (key == "uris") uris = $0
          else if (key == "suites") suites = $0; else if (key == "enabled") enabled = tolower($0)
        }
        END { flush() }' "$f"
    done
  } | awk -v suite="$SUITE" '$2 == suite { print $1; exit }'
}

# Mount points at or under $1, deepest first.
mounts_under() {
  awk -v top="$1" '{ p = $2; gsub(/\\040/, " ", p); if (p == top || index(p, top "/") == 1) print p }' /proc/self/mounts |
    sort -r
}

# Ends the processes whose root is the chroot (what the run left behind), by their ids: asked
# once, then killed, again while a dying test still starts new ones.
end_chroot_processes() {
  local signal pid pids
  for signal in TERM KILL KILL KILL KILL; do
    pids=()
    for pid in /proc/[0-9]*; do
      [ "$(readlink "$pid/root" 2> /dev/null)" = "$root" ] && pids+=("${pid#/proc/}")
    done
    [ ${#pids[@]} -eq 0 ] && return 0
    log "ending ${#pids[@]} process(es) left in the chroot (SIG$signal)"
    kill "-$signal" "${pids[@]}" 2> /dev/null || true
    sleep 2
  done
  return 0
}

unmount_all() {
  local m
  while read -r m; do
    [ -n "$m" ] || continue
    umount "$m" 2> /dev/null || umount -l "$m" || log "could not unmount $m"
  done < <(mounts_under "$dir")
}

cleanup() {
  local status=$?
  trap - EXIT INT TERM
  [ -d "$root" ] && end_chroot_processes
  unmount_all
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Removes a folder that may hold a Debian system, never across a mount point.
remove_tree() {
  unmount_all
  if [ -n "$(mounts_under "$1")" ]; then log "something is still mounted under $1; not removing it"; exit 1; fi
  rm -rf --one-file-system "$1"
}

# A private mount of its own: nothing mounted under it reaches the machine's own /dev.
mount_private() {
  mount "$@"
  mount --make-private "${@: -1}"
}

started=$SECONDS

# 1. The base system.
if [ $fresh -eq 1 ] || [ ! -f "$base" ]; then
  if ! command -v debootstrap > /dev/null; then
    log "installing debootstrap"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends debootstrap
  fi
  url=$(mirror)
  [ -n "$url" ] || { log "no '$SUITE' mirror in /etc/apt (set DEPTHRUN_PRISTINE_MIRROR)"; exit 1; }
  log "debootstrap --variant=minbase $SUITE from $url"
  remove_tree "$dir/base.tmp"
  debootstrap --variant=minbase "$SUITE" "$dir/base.tmp" "$url" > "$dir/debootstrap.log" 2>&1 ||
    { tail -20 "$dir/debootstrap.log" >&2; log "debootstrap failed (log: $dir/debootstrap.log)"; exit 1; }
  tar -C "$dir/base.tmp" -cf "$base.tmp" . && mv "$base.tmp" "$base"
  remove_tree "$dir/base.tmp"
  log "base system kept in $base ($((SECONDS - started)) s)"
else
  log "unpacking the base system kept in $base (--fresh for a new one)"
fi

# 2. A fresh copy of it, the network's name servers, and the repository without its .git.
remove_tree "$root"
mkdir -p "$root"
tar -C "$root" -xf "$base"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
git -C "$repo" archive --format=tar --prefix=depthrun/ "$commit" | tar -C "$root/root" -xf -
log "commit $commit copied to /root/depthrun"

# 3. The kernel's file systems.
mount_private -t proc proc "$root/proc"
mount_private -t sysfs sysfs "$root/sys"
mount_private --bind /dev "$root/dev"
mkdir -p "$root/dev/shm"
mount_private -t tmpfs -o mode=1777,nosuid,nodev tmpfs "$root/dev/shm"

# 4. ./dev test, as a new user runs it. Run in the background so that a signal reaches the
# trap at once; the status comes back through a file.
log "./dev test in the chroot (log: $logfile)"
rm -f "$dir/status"
test_started=$SECONDS
{
  status=0
  env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin TERM=dumb \
    chroot "$root" /bin/sh -c 'cd /root/depthrun && exec ./dev test' < /dev/null 2>&1 || status=$?
  echo "$status" > "$dir/status"
} | tee "$logfile" &
wait $! || true
status=$(cat "$dir/status" 2> /dev/null || echo 1)
test_seconds=$((SECONDS - test_started))

# 5. What it took.
node_version=$(chroot "$root" /usr/bin/node --version 2> /dev/null || echo "not installed")
node_package=$(chroot "$root" dpkg-query -W -f='${Version}' nodejs 2> /dev/null || echo "?")
printf '\npristine Debian %s (minbase), commit %s\n' "$(cat "$root/etc/debian_version")" "$commit"
grep -E '^dev: .* (passed|FAILED) +[0-9]+ s$' "$logfile" | sed 's/^dev: /  /' || true
printf '  %-28s %-7s %4d s\n' "./dev test" "$([ "$status" -eq 0 ] && echo passed || echo FAILED)" "$test_seconds"
printf '  %-28s %-7s %4d s\n' "all, with the setup" "" $((SECONDS - started))
printf '  node %s (Debian package nodejs %s)\n' "$node_version" "$node_package"
printf '  log %s\n' "$logfile"
exit "$status"
