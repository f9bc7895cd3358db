#!/usr/bin/env bash
# Prints the folder cups-pdf writes this user's jobs into, when the default
# printer is a cups-pdf queue; otherwise says why on standard error and exits 1.
# The printing tests of both kinds (C++ and desktop) find their PDFs through it.
set -euo pipefail
queue=$(LC_ALL=C lpstat -d 2>/dev/null | sed -n 's/^system default destination: //p')
if [ -z "$queue" ] || ! LC_ALL=C lpstat -v "$queue" 2>/dev/null | grep -F 'cups-pdf:/' >/dev/null; then
  echo "the default printer is not a cups-pdf queue (scripts/setup-printer sets one up as root)" >&2
  exit 1
fi
# The "Out" setting, with ${HOME} and ${USER} of the user who prints.
user=$(id -un)
home=$(getent passwd "$user" | cut -d: -f6)
spool=$(awk '/^Out[ \t]/ {print $2}' /etc/cups/cups-pdf.conf 2>/dev/null || true)
spool=${spool:-/var/spool/cups-pdf/\${USER\}}
spool=${spool//\$\{HOME\}/$home}
spool=${spool//\$\{USER\}/$user}
echo "$spool"
