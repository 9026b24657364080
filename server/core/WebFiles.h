#pragma once
// The browser build's files, served beside the routes over the same port. Every file under the
// folder is read once at start, with a gzip copy where that is smaller, so a request can only
// ever reach a file that was found there: no path a client sends is handed to the file system.
// Dotfiles and dot-folders are left out, and a symbolic link only counts when it ends at a file
// inside the folder.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace server {

struct WebReply {
    int status = 200;
    std::string_view body;  // points into the WebFiles, which outlive every reply
    std::vector<std::pair<std::string, std::string>> headers;
};

class WebFiles {
public:
    // Throws std::runtime_error naming the folder or file that cannot be read.
    explicit WebFiles(const std::string& dir);

    // `path` is the request's decoded path; the header values are empty when absent.
    WebReply Serve(std::string_view method, std::string_view path, std::string_view acceptEncoding,
                   std::string_view ifNoneMatch) const;
    size_t Count() const { return files.size(); }

private:
    struct File {
        std::string type;
        std::string cacheControl;
        bool html = false;
        std::string bytes;
        std::string etag;
        std::string gzip;  // empty when compressing does not pay
        std::string gzipEtag;
    };
    void Add(const std::string& urlPath, std::string bytes);

    std::map<std::string, File, std::less<>> files;
};

}  // namespace server
