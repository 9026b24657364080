#!/usr/bin/env bash
# Runs the browser tests against the test build (tools/build-web.sh --test makes it) and the
# desktop build's account server. Installs Debian's Chromium and npm where missing; the pinned
# DevTools client comes from package-lock.json and never downloads a browser of its own.
set -euo pipefail
cd "$(dirname "$0")"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
missing=()
command -v chromium >/dev/null || missing+=(chromium)
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -gt 0 ]; then
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
export PUPPETEER_SKIP_DOWNLOAD=1
npm ci --no-audit --no-fund --loglevel=error
exec node --test --test-concurrency=1 --test-timeout=900000 "$@"
