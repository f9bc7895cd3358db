# Writes wasm/site.js for the service worker: the version (a digest of every
# file of the site, so any change makes a new one) and the files to keep.
# cmake -DWEB=<web folder> -P site_version.cmake
include(${WEB}/site_files.cmake)
set(digests "")
set(listed "'./'")
foreach(file IN LISTS site_sources site_built)
  file(SHA256 ${WEB}/${file} digest)
  string(APPEND digests ${digest})
  string(APPEND listed ", '${file}'")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 version)
file(WRITE ${WEB}/wasm/site.js.new
  "// Written by the build (site_version.cmake): this version of the site and its files.\n"
  "self.SITE = { version: '${version}', files: [${listed}] };\n")
# Rewritten only when it changes: the browser takes a new site.js for a new version.
file(COPY_FILE ${WEB}/wasm/site.js.new ${WEB}/wasm/site.js ONLY_IF_DIFFERENT)
file(REMOVE ${WEB}/wasm/site.js.new)
