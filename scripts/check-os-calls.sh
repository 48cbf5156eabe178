#!/usr/bin/env bash
# Fails when an operating-system header or call appears outside the platform layer.
#
# Checked: every tracked C and C++ file (*.h, *.hpp, *.c, *.cpp). Not checked:
#   platform/          the layer itself
#   plcsim/            the simulated controller's host code (emulator plumbing)
#   arm/               code for the controller, built with the ARM toolchain
#   */tests/, tests/, testsupport/   test equipment, which arranges faults with the system
# Standard C and C++ headers and calls (<cstdio>, <csignal>, std::rename, getenv,
# localtime_r, ...) are allowed everywhere.
set -euo pipefail
cd "$(dirname "$0")/.."

headers='unistd|pthread|dirent|fcntl|termios|strings|spawn|poll|dlfcn|netdb|pwd|grp|syslog|semaphore|sched'
header_pattern="#[[:space:]]*include[[:space:]]*<(($headers)\.h|sys/|netinet/|arpa/|linux/)"

calls='mkstemp|mkdtemp|mkfifo|fsync|fdatasync|fchmod|chmod|chdir|getcwd|getpid|getppid|opendir|readdir|closedir'
calls+='|strcasecmp|strncasecmp|pthread_[a-z_]+|fork|execv[pe]*|execl[pe]*|posix_spawnp?|waitpid'
calls+='|setsockopt|getsockopt|recvfrom|ioctl|tcgetattr|tcsetattr|cfsetspeed|cfmakeraw|usleep|nanosleep'
calls+='|dlopen|dlsym|stat|lstat|fstat|unlink|rmdir|mkdir|realpath|symlink|readlink'
call_pattern="(^|[^[:alnum:]_.>:])(::)?($calls)[[:space:]]*\\("
# Names too common to match bare are matched in their global-scope form only.
scoped='open|close|read|write|pipe|dup|dup2|select|sleep|sysconf|getuid|geteuid|gethostname|kill|access'
scoped+='|socket|bind|connect|listen|accept|send|recv|sendto|shutdown'
call_pattern+="|(^|[^[:alnum:]_:])::($scoped)[[:space:]]*\\("

files=$(git ls-files '*.h' '*.hpp' '*.c' '*.cpp' |
  grep -vE '^(platform|plcsim|arm|tests|testsupport)/|/tests/' || true)
[ -z "$files" ] && exit 0

# Whole-line comments are left out.
found=$( (echo "$files" | xargs grep -nE "$header_pattern|$call_pattern" || true) |
  grep -vE '^[^:]+:[0-9]+:[[:space:]]*(//|\*)' || true)
if [ -n "$found" ]; then
  echo "Operating-system headers or calls outside platform/ (add a small platform/ function instead):"
  echo "$found"
  exit 1
fi
echo "No operating-system headers or calls outside platform/."
