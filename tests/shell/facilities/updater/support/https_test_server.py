"""HTTPS server for the updater tests.

Usage: https_test_server.py CERT KEY ROUTES LOG
Binds 127.0.0.1 on a free port and prints the port on its first output line. Each request
re-reads ROUTES (JSON: path -> {"status", "body_file" | "body", "headers", "truncate",
"stall", "content_length", "chunked"}) so a test can change the answers between calls, and
appends one JSON line per request to LOG. A "stall" route reads the request and never answers,
as long as the server runs. "content_length" announces that number instead of the body's length,
or with false no length at all, and the body then ends where the server hangs up; "chunked"
sends the body in chunks of 1000 bytes.
"""
import http.server
import json
import ssl
import sys
import threading


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        with open(self.server.log_path, "a", encoding="utf-8") as log:
            log.write(json.dumps({"path": self.path, "headers": dict(self.headers.items())}) + "\n")
        with open(self.server.routes_path, encoding="utf-8") as f:
            routes = json.load(f)
        route = routes.get(self.path)
        if route is None:
            route = {"status": 404, "body": "not found"}
        if route.get("stall"):
            threading.Event().wait()
        body = b""
        if "body_file" in route:
            with open(route["body_file"], "rb") as f:
                body = f.read()
        elif "body" in route:
            body = route["body"].encode("utf-8")
        status = route.get("status", 200)
        self.send_response(status)
        for name, value in route.get("headers", {}).items():
            self.send_header(name, value)
        if route.get("chunked"):
            self.send_header("Transfer-Encoding", "chunked")
            self.end_headers()
            for start in range(0, len(body), 1000):
                piece = body[start : start + 1000]
                self.wfile.write(b"%x\r\n%s\r\n" % (len(piece), piece))
            self.wfile.write(b"0\r\n\r\n")
            return
        if "content_length" in route:
            # The body need not end where the head says: hanging up ends it.
            if route["content_length"] is not False:
                self.send_header("Content-Length", str(route["content_length"]))
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body)
            self.close_connection = True
            return
        if status != 204:
            self.send_header("Content-Length", str(len(body)))
        if route.get("truncate"):
            # Announce the whole body, send half of it, then hang up.
            self.send_header("Connection", "close")
            self.end_headers()
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            self.close_connection = True
            return
        self.end_headers()
        if status != 204:
            self.wfile.write(body)


class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        # A client that refuses a body hangs up while it is being sent; that is no fault here.
        if isinstance(sys.exc_info()[1], (ConnectionError, ssl.SSLError)):
            return
        super().handle_error(request, client_address)


def main():
    cert, key, routes, log = sys.argv[1:5]
    server = Server(("127.0.0.1", 0), Handler)
    server.routes_path = routes
    server.log_path = log
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
