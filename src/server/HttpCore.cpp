#include "server/HttpCore.hpp"

#include <sys/resource.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <unordered_map>

namespace server {
namespace {

namespace net = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;
using Clock = std::chrono::steady_clock;

// The first read of a request: most fit, and an idle connection holds no more than this.
constexpr size_t kFirstRead = 1024;
// After a refusal the rest of what the client sends is read and dropped for this long (at most
// kDrainBytes), so that it sees the answer instead of a reset.
constexpr auto kDrainTime = std::chrono::seconds(2);
constexpr size_t kDrainBytes = 64 * 1024;
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

std::string_view View(beast::string_view text) {
  return {text.data(), text.size()};
}

beast::string_view Trimmed(beast::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// What the services refuse to see: a transfer coding other than chunked, or any content coding.
bool HasUnsupportedCoding(const http::request<http::string_body>& message) {
  for (const auto& field : message) {
    if (field.name() == http::field::transfer_encoding && !beast::iequals(Trimmed(field.value()), "chunked")) return true;
    if (field.name() == http::field::content_encoding && !beast::iequals(Trimmed(field.value()), "identity")) return true;
  }
  return false;
}

bool WantsContinue(const http::request<http::string_body>& message) {
  return message.version() >= 11 && beast::iequals(Trimmed(message[http::field::expect]), "100-continue");
}

HttpResponse Refusal(int status, const char* code, const char* message) {
  HttpResponse response;
  response.status = status;
  response.contentType = "application/json";
  response.body = nlohmann::json{{"error", code}, {"message", message}}.dump();
  response.route = "(refused)";
  response.error = code;
  return response;
}

// What the connections share with the core; it outlives every one of them.
struct Shared {
  HttpLimits limits;
  HttpCore::Handler handler;
  HttpCore::Observer observer;
  HttpCoreStats stats;
  std::mutex addressMutex;
  std::unordered_map<std::string, int> perAddress;

  // The connection's place in the limits; false when there is none.
  bool Occupy(const std::string& address) {
    std::lock_guard lock(addressMutex);
    if (stats.open.load() >= limits.maxConnections) {
      ++stats.refusedTotalLimit;
      return false;
    }
    int& count = perAddress[address];
    if (count >= limits.maxConnectionsPerAddress) {
      ++stats.refusedAddressLimit;
      return false;
    }
    ++count;
    ++stats.open;
    ++stats.accepted;
    return true;
  }
  void Release(const std::string& address) {
    std::lock_guard lock(addressMutex);
    const auto it = perAddress.find(address);
    if (it != perAddress.end() && --it->second == 0) perAddress.erase(it);
    --stats.open;
  }
};

// One connection, plain or TLS. Its steps run on its own strand, one at a time; the handler's Reply
// comes back to it through a post.
template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
  static constexpr bool kTls = !std::is_same_v<Stream, beast::tcp_stream>;

 public:
  template <class... Args>
  Session(Shared& shared, std::string address, Args&&... args)
      : shared_(shared), address_(std::move(address)), stream_(std::forward<Args>(args)...),
        buffer_(shared.limits.maxHeaderBytes + shared.limits.maxBodyBytes + kFirstRead) {}
  ~Session() { shared_.Release(address_); }

  void Start() { net::dispatch(stream_.get_executor(), Bound(&Session::Begin)); }

 private:
  template <class F>
  auto Bound(F f) {
    return beast::bind_front_handler(f, this->shared_from_this());
  }
  beast::tcp_stream& Lowest() { return beast::get_lowest_layer(stream_); }
  const HttpLimits& Limits() const { return shared_.limits; }

  void Begin() {
    if constexpr (kTls) {
      Lowest().expires_after(Limits().headerDeadline);
      stream_.async_handshake(ssl::stream_base::server, Bound(&Session::OnHandshake));
    } else {
      WaitForRequest();
    }
  }

  void OnHandshake(beast::error_code ec) {
    if (ec) {
      ++(ec == beast::error::timeout ? shared_.stats.headerDeadlineDrops : shared_.stats.tlsHandshakeFailures);
      return Close();
    }
    WaitForRequest();
  }

  // Until the first byte of the next request the connection is idle and holds almost nothing.
  void WaitForRequest() {
    if (buffer_.size() > 0) return ReadHeader();
    buffer_.shrink_to_fit();
    Lowest().expires_after(Limits().idleDeadline);
    stream_.async_read_some(buffer_.prepare(kFirstRead), Bound(&Session::OnFirstBytes));
  }

  void OnFirstBytes(beast::error_code ec, size_t bytes) {
    if (ec) {
      if (ec == beast::error::timeout) ++shared_.stats.idleCloses;
      return Close();
    }
    buffer_.commit(bytes);
    ReadHeader();
  }

  void ReadHeader() {
    parser_.emplace();
    parser_->header_limit(static_cast<std::uint32_t>(Limits().maxHeaderBytes));
    parser_->body_limit(Limits().maxBodyBytes);
    Lowest().expires_after(Limits().headerDeadline);
    http::async_read_header(stream_, buffer_, *parser_, Bound(&Session::OnHeader));
  }

  void OnHeader(beast::error_code ec, size_t) {
    started_ = Clock::now();
    if (ec) return OnReadError(ec, true);
    const auto& message = parser_->get();
    NoteRequestLine();
    if (HasUnsupportedCoding(message))
      return Refuse(Refusal(415, "unsupported_encoding", "send the body uncompressed, as it is or in chunks"));
    if (parser_->is_done()) return Dispatch();
    if (WantsContinue(message)) {
      Lowest().expires_after(Limits().writeDeadline);
      return net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()), Bound(&Session::OnContinued));
    }
    ReadBody();
  }

  void OnContinued(beast::error_code ec, size_t) {
    if (ec) return Close();
    ReadBody();
  }

  void ReadBody() {
    Lowest().expires_after(Limits().bodyDeadline);
    http::async_read(stream_, buffer_, *parser_, Bound(&Session::OnBody));
  }

  void OnBody(beast::error_code ec, size_t) {
    if (ec) return OnReadError(ec, false);
    Dispatch();
  }

  void OnReadError(beast::error_code ec, bool inHeader) {
    if (ec == http::error::body_limit) return Refuse(Refusal(413, "too_large", "the request is too large"));
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow)
      return Refuse(Refusal(431, "headers_too_large", "the request's headers are too large"));
    if (ec == beast::error::timeout) {
      if (inHeader) {
        ++shared_.stats.headerDeadlineDrops;
        return Close();
      }
      // The stream closed itself at the deadline: the line in the log is all that is left to give.
      HttpResponse dropped = Refusal(408, "too_slow", "the request's body came too slowly");
      shared_.observer(logged_, dropped, Elapsed());
      return Close();
    }
    // The client went away (between requests, or in the middle of one): nobody to answer.
    if (ec == http::error::end_of_stream || ec == http::error::partial_message || ec.category() != http::make_error_code(http::error::end_of_stream).category())
      return Close();
    Refuse(Refusal(400, "bad_request", "the request is malformed"));
  }

  // Method and path of the request under way, for the log (whatever of them was read).
  void NoteRequestLine() {
    const auto& message = parser_->get();
    logged_.method = std::string(View(message.method_string()));
    const std::string_view target = View(message.target());
    logged_.path = std::string(target.substr(0, target.find('?')));
    logged_.remoteAddress = address_;
  }

  void Dispatch() {
    auto& message = parser_->get();
    HttpRequest request;
    request.method = logged_.method;
    const std::string_view target = View(message.target());
    const size_t question = target.find('?');
    const std::optional<std::string> path = PercentDecode(target.substr(0, question), false);
    if (!path || path->empty() || path->front() != '/')
      return Refuse(Refusal(400, "bad_request", "the request's path is malformed"));
    request.path = *path;
    if (question != std::string_view::npos) request.query = std::string(target.substr(question + 1));
    for (const auto& field : message)
      request.headers.emplace_back(std::string(View(field.name_string())), std::string(View(field.value())));
    request.body = std::move(message.body());
    request.remoteAddress = address_;
    keepAlive_ = message.keep_alive();
    version_ = message.version();
    parser_.reset();
    auto self = this->shared_from_this();
    HttpCore::Reply reply = [self](HttpResponse response) {
      net::post(self->stream_.get_executor(),
                [self, response = std::move(response)]() mutable { self->Answer(std::move(response)); });
    };
    try {
      shared_.handler(std::move(request), std::move(reply));
    } catch (const std::exception& e) {
      HttpResponse failed = Refusal(500, "internal", "the server could not do that now");
      failed.detail = e.what();
      Answer(std::move(failed));
    }
  }

  void Refuse(HttpResponse response) {
    if (logged_.remoteAddress.empty()) NoteRequestLine();
    parser_.reset();
    closeAfter_ = true;
    Answer(std::move(response));
  }

  double Elapsed() const { return std::chrono::duration<double, std::milli>(Clock::now() - started_).count(); }

  void Answer(HttpResponse response) {
    shared_.observer(logged_, response, Elapsed());
    logged_ = {};
    auto& out = answer_.emplace();
    out.version(version_);
    out.result(static_cast<unsigned>(response.status));
    for (auto& [name, value] : response.headers) out.insert(name, value);
    if (!response.contentType.empty()) out.set(http::field::content_type, response.contentType);
    out.body() = std::move(response.body);
    out.keep_alive(keepAlive_ && !closeAfter_);
    out.prepare_payload();
    Lowest().expires_after(Limits().writeDeadline);
    http::async_write(stream_, *answer_, Bound(&Session::OnWritten));
  }

  void OnWritten(beast::error_code ec, size_t) {
    const bool close = closeAfter_ || !answer_->keep_alive();
    answer_.reset();
    if (ec) return Close();
    if (close) return Finish();
    version_ = 11;
    WaitForRequest();
  }

  // Ends the connection after an answer: the client's unread bytes are drained first.
  void Finish() {
    if constexpr (kTls) {
      Lowest().expires_after(kDrainTime);
      stream_.async_shutdown(Bound(&Session::OnTlsShutdown));
    } else {
      beast::error_code ignored;
      Lowest().socket().shutdown(tcp::socket::shutdown_send, ignored);
      buffer_.consume(buffer_.size());
      drained_ = 0;
      Lowest().expires_after(kDrainTime);
      Drain();
    }
  }

  void OnTlsShutdown(beast::error_code) { Close(); }

  void Drain() {
    buffer_.consume(buffer_.size());
    stream_.async_read_some(buffer_.prepare(kFirstRead), Bound(&Session::OnDrained));
  }

  void OnDrained(beast::error_code ec, size_t bytes) {
    drained_ += bytes;
    if (ec || drained_ > kDrainBytes) return Close();
    Drain();
  }

  void Close() {
    beast::error_code ignored;
    Lowest().socket().shutdown(tcp::socket::shutdown_both, ignored);
    Lowest().close();
  }

  Shared& shared_;
  std::string address_;
  Stream stream_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  std::optional<http::response<http::string_body>> answer_;
  HttpRequest logged_;
  Clock::time_point started_ = Clock::now();
  unsigned version_ = 11;
  bool keepAlive_ = true;
  bool closeAfter_ = false;
  size_t drained_ = 0;
};

// The client's address as a key for the per-address limit (IPv4 written as such even when it came
// in on an IPv6 socket).
std::string AddressOf(const tcp::socket& socket) {
  beast::error_code ec;
  const tcp::endpoint peer = socket.remote_endpoint(ec);
  if (ec) return {};
  net::ip::address address = peer.address();
  if (address.is_v6() && address.to_v6().is_v4_mapped())
    address = net::ip::make_address_v4(net::ip::v4_mapped, address.to_v6());
  return address.to_string();
}

// Enough descriptors for the connections the limits allow: the soft limit up to the hard one.
int RaiseDescriptorLimit(int wanted) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
  const rlim_t need = static_cast<rlim_t>(wanted);
  if (limit.rlim_cur < need) {
    limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? need : std::min(need, limit.rlim_max);
    ::setrlimit(RLIMIT_NOFILE, &limit);
    ::getrlimit(RLIMIT_NOFILE, &limit);
  }
  return limit.rlim_cur >= need ? wanted : static_cast<int>(limit.rlim_cur);
}

}  // namespace

struct HttpCore::Impl {
  Shared shared;
  net::io_context ioc;
  tcp::acceptor acceptor{net::make_strand(ioc)};
  net::steady_timer acceptRetry{acceptor.get_executor()};
  std::optional<ssl::context> tls;

  void Accept() {
    acceptor.async_accept(net::make_strand(ioc), [this](beast::error_code ec, tcp::socket socket) {
      OnAccept(ec, std::move(socket));
    });
  }

  void OnAccept(beast::error_code ec, tcp::socket socket) {
    if (ec == net::error::operation_aborted || !acceptor.is_open()) return;
    if (ec) {
      // Out of descriptors or memory for a moment: try again soon rather than spin.
      acceptRetry.expires_after(std::chrono::milliseconds(100));
      acceptRetry.async_wait([this](beast::error_code waited) {
        if (!waited) Accept();
      });
      return;
    }
    std::string address = AddressOf(socket);
    if (address.empty() || !shared.Occupy(address)) {
      beast::error_code ignored;
      socket.close(ignored);
      return Accept();
    }
    beast::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    if (tls)
      std::make_shared<Session<beast::ssl_stream<beast::tcp_stream>>>(shared, std::move(address), std::move(socket), *tls)
          ->Start();
    else
      std::make_shared<Session<beast::tcp_stream>>(shared, std::move(address), std::move(socket))->Start();
    Accept();
  }
};

HttpCore::HttpCore(HttpLimits limits, Handler handler, Observer observer) : impl_(std::make_unique<Impl>()) {
  impl_->shared.limits = limits;
  impl_->shared.handler = std::move(handler);
  impl_->shared.observer = std::move(observer);
}

HttpCore::~HttpCore() {
  Stop();
}

int HttpCore::Bind(const std::string& host, int port, const std::optional<std::string>& tlsCert,
                   const std::optional<std::string>& tlsKey) {
  Impl& impl = *impl_;
  const std::string where = host + ":" + std::to_string(port);
  if (tlsCert && tlsKey) {
    impl.tls.emplace(ssl::context::tls_server);
    impl.tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 | ssl::context::no_sslv3 |
                          ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1 | ssl::context::single_dh_use);
    beast::error_code ec;
    impl.tls->use_certificate_chain_file(*tlsCert, ec);
    if (!ec) impl.tls->use_private_key_file(*tlsKey, ssl::context::pem, ec);
    if (ec || SSL_CTX_check_private_key(impl.tls->native_handle()) != 1)
      throw std::runtime_error("cannot use the certificate " + *tlsCert + " with its key");
  }
  HttpLimits& limits = impl.shared.limits;
  // Each connection is a descriptor; a few more for the database and the log.
  limits.maxConnections = std::max(1, RaiseDescriptorLimit(limits.maxConnections + 128) - 128);
  beast::error_code ec;
  tcp::resolver resolver(impl.ioc);
  const auto found = resolver.resolve(host, std::to_string(port), tcp::resolver::passive | tcp::resolver::numeric_service, ec);
  if (ec || found.empty()) throw std::runtime_error("cannot listen on " + where + ": no such address");
  const tcp::endpoint endpoint = found.begin()->endpoint();
  impl.acceptor.open(endpoint.protocol(), ec);
  if (!ec) impl.acceptor.set_option(net::socket_base::reuse_address(true), ec);
  if (!ec) impl.acceptor.bind(endpoint, ec);
  if (!ec) impl.acceptor.listen(limits.listenBacklog, ec);
  if (ec) throw std::runtime_error("cannot listen on " + where + ": " + ec.message());
  impl.Accept();
  return impl.acceptor.local_endpoint().port();
}

void HttpCore::Run(const std::vector<int>& stopSignals) {
  net::signal_set signals(impl_->ioc);
  for (int signal : stopSignals) signals.add(signal);
  if (!stopSignals.empty())
    signals.async_wait([this](beast::error_code ec, int) {
      if (!ec) Stop();
    });
  std::vector<std::thread> more;
  for (int i = 1; i < impl_->shared.limits.ioThreads; ++i) more.emplace_back([this] { impl_->ioc.run(); });
  impl_->ioc.run();
  for (std::thread& thread : more) thread.join();
}

void HttpCore::Stop() {
  if (impl_) impl_->ioc.stop();
}

const HttpCoreStats& HttpCore::Stats() const {
  return impl_->shared.stats;
}

const HttpLimits& HttpCore::Limits() const {
  return impl_->shared.limits;
}

}  // namespace server
