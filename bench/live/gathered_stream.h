// A connection as httplib's request handling sees it: reads come from the
// one request the connection keeper gathered whole, so they never wait;
// writes go to the socket and give up after a time limit, so a client that
// stops reading holds a worker for no longer than that.
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>

class GatheredStream : public httplib::Stream {
public:
    GatheredStream(int socket, const std::string &request, std::chrono::milliseconds write_timeout);

    bool is_readable() const override;
    // False once the client has closed or hung up, or when the socket
    // takes nothing within the time limit.
    bool is_writable() const override;
    ssize_t read(char *ptr, size_t size) override;
    // Writes all `size` bytes or fails.
    ssize_t write(const char *ptr, size_t size) override;
    void get_remote_ip_and_port(std::string &ip, int &port) const override;
    void get_local_ip_and_port(std::string &ip, int &port) const override;
    socket_t socket() const override { return socket_; }

private:
    // Waits until the socket takes bytes, at most until `deadline`; with
    // `client_may_stop_sending` a client that has closed its side counts as
    // gone.
    bool wait_writable(std::chrono::steady_clock::time_point deadline,
                       bool client_may_stop_sending) const;

    int socket_;
    const std::string &request_;
    size_t read_ = 0;
    std::chrono::milliseconds write_timeout_;
};
