#!/usr/bin/env python3
"""An HTTP proxy on 127.0.0.1 that writes each request it forwards to a log.

It takes requests both as a proxy ("GET http://host/path") and as a mirror
("GET /host/path"), as caching proxies for apt do, and fetches them itself,
so that a client that can reach the archive only through it shows, in the
log, every request it made. Prints the port it listens on.
Usage: logging_proxy.py LOG
"""
import http.server
import sys
import urllib.error
import urllib.request

FORWARDED = ("Range", "If-Modified-Since", "If-Range", "User-Agent")
opener = urllib.request.build_opener(urllib.request.ProxyHandler({}))


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def do_GET(self):
        self.forward(body=True)

    def do_HEAD(self):
        self.forward(body=False)

    def forward(self, body):
        url = self.path if self.path.startswith("http://") else "http:/" + self.path
        with open(self.server.log, "a", encoding="utf-8") as log:
            print(self.command, url, file=log, flush=True)
        headers = {name: self.headers[name] for name in FORWARDED if self.headers[name]}
        request = urllib.request.Request(url, headers=headers, method=self.command)
        try:
            response = opener.open(request, timeout=60)
        except urllib.error.HTTPError as error:
            response = error
        except OSError as error:
            self.send_error(502, str(error))
            return
        data = response.read() if body else b""
        self.send_response(response.status)
        for name in ("Content-Type", "Last-Modified", "Content-Range", "Accept-Ranges", "ETag"):
            if response.headers.get(name):
                self.send_header(name, response.headers[name])
        length = len(data) if body else response.headers.get("Content-Length", "0")
        self.send_header("Content-Length", str(length))
        self.end_headers()
        self.wfile.write(data)

    def log_message(self, *args):
        pass


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
server.log = sys.argv[1]
print(server.server_address[1], flush=True)
server.serve_forever()
