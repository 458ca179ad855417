// libcurl's easy interface reached through dlopen. Only http and https are
// allowed, also on redirects, so a feed cannot send us to file:// or elsewhere.
#include "platform/system/http.h"

#include "platform/system/sharedlibrary.h"

#include <curl/curl.h>
#include <mutex>

namespace pl {

namespace {

// Downloads a URL into memory with a libcurl that is looked up at run time, so the program needs
// no link to it. Curl fills one shared table of function pointers on first use, and its loaded
// flag must be checked before a pointer is called. HttpDownload then sets up a handle of its own
// for each call, and curl calls back into OnData with the body and OnProgress for cancelling while
// the transfer runs on the calling thread.
struct CurlFunctions {
  SharedLibrary library;
  CURLcode (*globalInit)(long) = nullptr;
  CURL* (*easyInit)() = nullptr;
  CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
  CURLcode (*easyPerform)(CURL*) = nullptr;
  CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
  void (*easyCleanup)(CURL*) = nullptr;
  const char* (*easyStrerror)(CURLcode) = nullptr;
  bool loaded = false;
};

// Loaded once and never unloaded: a transfer still running on another thread
// while the program ends would otherwise run code that is no longer mapped.
CurlFunctions& Curl() {
  static CurlFunctions& curl = *new CurlFunctions;
  static std::once_flag once;
  // Threads that arrive during the first call wait for it to finish. A failed load is remembered
  // as well: later calls find loaded false and do not try again.
  std::call_once(once, [] {
    for (const char* name : {"libcurl.so.4", "libcurl-gnutls.so.4", "libcurl.so"}) {
      if (curl.library.Open(name)) break;
    }
    if (!curl.library.IsOpen()) return;
    curl.globalInit = curl.library.Lookup<decltype(curl.globalInit)>("curl_global_init");
    curl.easyInit = curl.library.Lookup<decltype(curl.easyInit)>("curl_easy_init");
    curl.easySetopt = curl.library.Lookup<decltype(curl.easySetopt)>("curl_easy_setopt");
    curl.easyPerform = curl.library.Lookup<decltype(curl.easyPerform)>("curl_easy_perform");
    curl.easyGetinfo = curl.library.Lookup<decltype(curl.easyGetinfo)>("curl_easy_getinfo");
    curl.easyCleanup = curl.library.Lookup<decltype(curl.easyCleanup)>("curl_easy_cleanup");
    curl.easyStrerror = curl.library.Lookup<decltype(curl.easyStrerror)>("curl_easy_strerror");
    // The chain stops at the first null pointer, so globalInit is called only when every function
    // was found.
    curl.loaded = curl.globalInit && curl.easyInit && curl.easySetopt && curl.easyPerform &&
                  curl.easyGetinfo && curl.easyCleanup && curl.easyStrerror &&
                  curl.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  });
  return curl;
}

// Lives on the stack of HttpDownload and points into its result, which is enough because the
// callbacks run only inside easyPerform.
struct Transfer {
  std::string* body;
  size_t maximumBytes;
  bool tooLong = false;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  // Checked before appending, so the body never grows past the limit: with 900 bytes held and a
  // limit of 1000, a piece of 200 is refused whole, and one of 100 still fits.
  if (transfer->body->size() + bytes > transfer->maximumBytes) {
    transfer->tooLong = true;
    return 0;   // makes curl stop with a write error
  }
  transfer->body->append(data, bytes);
  return bytes;
}

// curl calls it about once a second, also while it waits for the name lookup.
int OnProgress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero return makes curl abort the transfer, which then ends with an error code like other
  // failures.
  return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

}  // namespace

bool IsHttpAvailable() { return Curl().loaded; }

HttpResult HttpDownload(const std::string& url, const HttpOptions& options) {
  HttpResult result;
  CurlFunctions& curl = Curl();
  if (!curl.loaded) {
    result.error = "the HTTP library (libcurl) is not available";
    return result;
  }
  CURL* handle = curl.easyInit();
  if (!handle) {
    result.error = "cannot start an HTTP transfer";
    return result;
  }
  Transfer transfer{&result.body, options.maximumBytes};
  // The option function is variadic and converts nothing, so numbers must be passed with the exact
  // type curl reads, hence the L suffixes and the cast of the time-out.
  curl.easySetopt(handle, CURLOPT_URL, url.c_str());
  curl.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
  curl.easySetopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl.easySetopt(handle, CURLOPT_MAXREDIRS, 5L);
  curl.easySetopt(handle, CURLOPT_TIMEOUT_MS, long(options.timeoutMs));
  // Keeps curl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl.easySetopt(handle, CURLOPT_USERAGENT, options.userAgent.c_str());
  curl.easySetopt(handle, CURLOPT_WRITEFUNCTION, &OnData);
  curl.easySetopt(handle, CURLOPT_WRITEDATA, &transfer);
  if (options.cancel) {
    // Curl leaves progress calls off by default, so without this line the cancel flag would not be
    // looked at.
    curl.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl.easySetopt(handle, CURLOPT_XFERINFODATA, options.cancel);
  }
  CURLcode code = curl.easyPerform(handle);
  // Has to come before the cleanup, which frees the handle holding the status.
  curl.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &result.status);
  curl.easyCleanup(handle);
  // The size limit is tested first because curl itself would report only a write error. The status
  // comes last, as a 404 is a complete transfer to curl; its page stays in the body although ok is
  // false.
  if (transfer.tooLong) result.error = "the answer is longer than allowed";
  else if (code != CURLE_OK) result.error = curl.easyStrerror(code);
  else if (result.status < 200 || result.status > 299) result.error = "HTTP status " + std::to_string(result.status);
  result.ok = result.error.empty();
  return result;
}

}  // namespace pl
