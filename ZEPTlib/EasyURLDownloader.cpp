/*
 * Fetches a URL into memory and hands the decoded result to a delegate. The start forms end in
 * enqueue, which pairs a recipient with an operation and puts the operation on the shared queue.
 * The operation runs the copier's transfer on a worker, and the transfer calls the recipient back
 * on the main thread. The recipient keeps the status and expected length from the response,
 * gathers the chunks, then decodes the body by its type on completion. The response must therefore
 * arrive before the data and the completion, since both read what it stored.
 */
#include "EasyURLDownloader.h"

#include <algorithm>
#include <cstring>

#include "EasyCache.h"
#include "Graphics/Textures/Texture2D.h"
#include "Utilities/Logger.h"
#include "foundation/MainThread.h"
#include "foundation/PropertyListSerialization.h"

using ZelvoPlatform::MainThread;
using ZelvoPlatform::Operation;
using ZelvoPlatform::PlistValue;
using ZelvoPlatform::URLError;
using ZelvoPlatform::URLRequest;
using ZelvoPlatform::URLResponse;

// The header's extern declarations give these const pointers external linkage. Without them each
// source file would get its own copy, and the pointer comparisons in decodeObject rely on one
// shared value.
const char* const kEasyURLDownloadTypeData = "DATA";
const char* const kEasyURLDownloadTypeImage = "IMAGE";
const char* const kEasyURLDownloadTypeDictionary = "DICTIONARY";
const char* const kEasyURLDownloadTypeArray = "ARRAY";
const char* const EasyURLDownloaderNotifyProtocol::Image::kKind = "EasyURLDownloaderImage";

namespace {

// Matched by its text with strcmp, unlike the exported types, because callers have no constant
// whose address could be compared.
const char* const kCustomType = "CUSTOM";

const char* const kDownloaderTag = "EasyURLDownloader";

// The engine's decoder, the one every picture of the game goes through: it refuses a cut or
// hostile body with a reason instead of looping on it.
bool decodeImage(const std::vector<uint8_t>& body, PlistValue& object, const char*& failure) {
  // Set ahead of the test so that one return serves both refusals. A body that passes has this
  // text replaced or cleared further down.
  failure = body.empty() ? "the body is empty" : "the body is too large";
  if (body.empty() || body.size() > static_cast<size_t>(INT32_MAX)) return false;
  Orvane::Texture2D::DecodedImage decoded;
  // A common image is only read from the bytes handed over.
  unsigned char* bytes = const_cast<unsigned char*>(body.data());
  // The limit above keeps the size within INT32_MAX, so the narrowing to unsigned loses nothing.
  if (!Orvane::Texture2D::decode(Orvane::Texture2D::FT_IMAGE, bytes, static_cast<unsigned>(body.size()), 0,
                                 decoded)) {
    // The decoder may give no reason. The fallback keeps failure non-null on every false return,
    // which decodeObject needs because it assigns the pointer to a std::string.
    failure = decoded.failure != nullptr ? decoded.failure : "not a picture";
    return false;
  }
  std::shared_ptr<EasyURLDownloaderNotifyProtocol::Image> image =
      std::make_shared<EasyURLDownloaderNotifyProtocol::Image>();
  image->width = decoded.width;
  image->height = decoded.height;
  // Four bytes a pixel: 256 by 128 gives 131072 bytes. Both sides are widened before multiplying
  // so that the product is not worked out in int.
  image->rgba.assign(decoded.pixels, decoded.pixels + static_cast<size_t>(decoded.width) *
                                                          static_cast<size_t>(decoded.height) * 4);
  // Must follow the copy above: the image owns its own pixels from here on and no longer needs the
  // decoder's.
  Orvane::Texture2D::releaseDecoded(Orvane::Texture2D::FT_IMAGE, decoded);
  // The kind travels with the object so that a receiver can check what it holds before treating it
  // as an Image.
  object = PlistValue::object(image, EasyURLDownloaderNotifyProtocol::Image::kKind);
  failure = nullptr;
  return true;
}

}  // namespace

// ---- the recipient ----

EasyURLDownloaderNotifyDelegate::EasyURLDownloaderNotifyDelegate(
    std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate, const char* type, const std::string& url)
    : mDelegate(std::move(delegate)), mType(type), mUrlString(url) {}

EasyURLDownloaderNotifyDelegate::EasyURLDownloaderNotifyDelegate(
    std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate, const std::string& url)
    : EasyURLDownloaderNotifyDelegate(std::move(delegate), kEasyURLDownloadTypeData, url) {}

// Status and length are stored even without a delegate: appendData divides by the length and
// notifyRequestComplete tests the status for 304.
void EasyURLDownloaderNotifyDelegate::notifyResponse(const URLResponse& response) {
  mStatusCode = static_cast<uint32_t>(response.statusCode);
  mExpectedSize = response.expectedContentLength;
  if (mDelegate) mDelegate->downloadForURLStartedWithResponse(mUrlString, response, mTag);
}

// The chunk is added before the fraction is worked out, so progress includes it. With 1000 bytes
// expected and 250 held the delegate gets 0.25; a compressed body that decodes to 1500 bytes gives
// 1.5, reported as 1.0. An expected length of zero or below means no progress calls, though the
// bytes are still kept.
void EasyURLDownloaderNotifyDelegate::appendData(const uint8_t* data, size_t length) {
  mBuffer.insert(mBuffer.end(), data, data + length);
  if (mExpectedSize <= 0 || !mDelegate) return;
  // A compressed body's length counts the bytes sent, not those decoded: never past the whole.
  const double fraction =
      std::min(1.0, static_cast<double>(mBuffer.size()) / static_cast<double>(mExpectedSize));
  mDelegate->downloadForURLHasCompletedPercent(std::string(), static_cast<float>(fraction), mTag);
}

bool EasyURLDownloaderNotifyDelegate::decodeObject(const char* type, const std::vector<uint8_t>& body,
                                                   PlistValue& object, std::string* failure) {
  if (type == kEasyURLDownloadTypeImage) {
    const char* reason = nullptr;
    const bool decoded = decodeImage(body, object, reason);
    // A failed decodeImage has set reason on each of its paths, so the assignment never reads a
    // null pointer.
    if (!decoded && failure) *failure = reason;
    return decoded;
  }
  if (type == kEasyURLDownloadTypeDictionary || type == kEasyURLDownloadTypeArray) {
    // Whatever the root: a dictionary is not refused for "ARRAY", nor the reverse.
    std::string error;
    const bool read = ZelvoPlatform::readPropertyList(body.data(), body.size(), object, error);
    if (!read && failure) *failure = error;
    return read;
  }
  // A null type ends here too. This branch cannot fail, and an empty body gives an empty data
  // value.
  object = PlistValue::data(body);
  return true;
}

// Picks the body, then decodes and reports it. A 304 answer brings no bytes, so the body comes
// from the cached entry for the request, even one past its timeout. If the cache has none, the
// empty buffer is decoded instead: raw bytes complete with nothing in them, while an image fails
// as empty.
void EasyURLDownloaderNotifyDelegate::notifyRequestComplete(const URLRequest& request) {
  const std::vector<uint8_t>* body = &mBuffer;
  // Declared outside the branch because body may point into the entry's data, which has to stay
  // alive until decoding is done.
  EasyCache::Entry entry;
  if (mStatusCode == 304 && mBuffer.empty()) {
    std::shared_ptr<EasyCache> cache = EasyCache::sharedEasyCache();
    entry = cache ? cache->cachedResponseForRequestIgnoringTimeout(request) : nullptr;
    if (entry) body = &entry->data;
  }
  // The null test comes first because strcmp may not be given a null pointer. A custom download
  // skips only this last step: its start, progress and transfer errors still reach the delegate,
  // and the received bytes stay readable through buffer().
  if (!mDelegate || (mType && strcmp(mType, kCustomType) == 0)) return;
  PlistValue object;
  std::string failure;
  if (decodeObject(mType, *body, object, &failure)) {
    mDelegate->downloadForURLCompleteWithObject(mUrlString, object, mTag);
    return;
  }
  // mType is not null here, since only the image and property list types can fail to decode.
  Orvane::Logger::printf(kDownloaderTag, Orvane::Logger::ERROR, "The %s body of %s does not decode: %s\n",
                         mType, mUrlString.c_str(), failure.c_str());
  mDelegate->downloadForURLFailedWithError(mUrlString, nullptr, mTag);
}

// The delegate gets a pointer to the caller's error, to be relied on only during the call; it
// should copy what it wants to keep.
void EasyURLDownloaderNotifyDelegate::notifyError(const URLError& error) {
  if (mDelegate) mDelegate->downloadForURLFailedWithError(mUrlString, &error, mTag);
}

// ---- the operation ----

EasyURLOperation::EasyURLOperation(const EasyURLCopyOperation::Transfer& transfer,
                                   std::shared_ptr<EasyURLDownloaderNotifyDelegate> recipient)
    : mRecipient(std::move(recipient)), mTransfer(transfer) {}

// Runs on a queue worker. mTransfer goes in by reference, so the transfer works on this
// operation's own state, which description() reads.
void EasyURLOperation::main() {
  // Every event is handed over, cancelled or not, and 200 answers are offered to the cache.
  EasyURLCopyOperation::TransferStyle style;
  style.stopWhenCancelled = false;
  style.storeInCache = true;
  EasyURLCopyOperation::runTransfer(*this, mTransfer, style, mRecipient);
}

// The URL has no length limit and is joined outside the buffer. The rest takes 58 characters with
// a one-digit behaviour and "YES", plus the terminator, which fits in 64.
std::string EasyURLOperation::description() const {
  char text[64];
  snprintf(text, sizeof text, ", cacheBehavior:%i, running:NO, cancelled:NO, finished:%s)",
           mTransfer.cacheBehavior, mTransfer.finished ? "YES" : "NO");
  return "(EasyURLOperation:" + mTransfer.url + text;
}

// ---- the downloader ----

EasyURLDownloader::EasyURLDownloader()
    : EasyURLQueue("EasyURLDownloader", [](const Operation& operation) -> const void* {
        // The cast is unchecked and holds because enqueue adds nothing but EasyURLOperation
        // objects. Adding another kind of operation to this queue would break it.
        return static_cast<const EasyURLOperation&>(operation).recipient()->delegate().get();
      }) {}

EasyURLDownloader* EasyURLDownloader::sharedDownloader() {
  // The lambda captures nothing, so it converts to the plain function pointer sharedQueue takes,
  // and being inside a member it can reach the private constructor.
  return sharedQueue<EasyURLDownloader>([] { return new EasyURLDownloader(); });
}

// Creates the downloader if nothing has asked for it yet.
void EasyURLDownloader::cancelDownloadsFor(const EasyURLDownloaderNotifyProtocol* delegate) {
  sharedDownloader()->cancelAllPendingDownloadsForDelegate(delegate);
}

void EasyURLDownloader::cancelAllPendingDownloadsForDelegate(
    const EasyURLDownloaderNotifyProtocol* delegate) {
  // Delegates are matched by address. Both this pointer and the one from the constructor's lambda
  // become void pointers from the same protocol type, so they agree even for a delegate with
  // several base classes.
  cancelOperationsForDelegate(delegate);
}

// The short forms go straight to the full one. Only that form takes seven arguments, so {} is read
// as an empty header map and no short form can call itself.
void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate) {
  startDownloading(url, std::move(delegate), {}, kEasyURLDownloadTypeData, false, false, -1);
}

void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                         const char* type) {
  startDownloading(url, std::move(delegate), {}, type, false, false, -1);
}

void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                         const char* type, bool noCache) {
  startDownloading(url, std::move(delegate), {}, type, noCache, false, -1);
}

void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                         const char* type, bool noCache, bool highPriority) {
  startDownloading(url, std::move(delegate), {}, type, noCache, highPriority, -1);
}

void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate, int tag) {
  startDownloading(url, std::move(delegate), {}, kEasyURLDownloadTypeData, false, false, tag);
}

// The last argument's type picks the overload: true after the type means no-cache, while 1 means
// tag 1.
void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                         const char* type, int tag) {
  startDownloading(url, std::move(delegate), {}, type, false, false, tag);
}

void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                         const char* type, bool noCache, int tag) {
  startDownloading(url, std::move(delegate), {}, type, noCache, false, tag);
}

void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                         const char* type, bool noCache, bool highPriority, int tag) {
  startDownloading(url, std::move(delegate), {}, type, noCache, highPriority, tag);
}

void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                         const std::map<std::string, std::string>& headers, int tag) {
  startDownloading(url, std::move(delegate), headers, kEasyURLDownloadTypeData, false, false, tag);
}

void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                         const std::map<std::string, std::string>& headers, const char* type,
                                         int tag) {
  startDownloading(url, std::move(delegate), headers, type, false, false, tag);
}

void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                         const std::map<std::string, std::string>& headers, const char* type,
                                         bool noCache, int tag) {
  startDownloading(url, std::move(delegate), headers, type, noCache, false, tag);
}

// noCache chooses between behaviours 1 and 0; cache-only is reached through
// startDownloadingOnlyFromCache alone.
void EasyURLDownloader::startDownloading(const std::string& url,
                                         std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                         const std::map<std::string, std::string>& headers, const char* type,
                                         bool noCache, bool highPriority, int tag) {
  enqueue(url, std::move(delegate), headers, type,
          noCache ? EasyURLCopyOperation::NoCache : EasyURLCopyOperation::CacheAndRevalidate, highPriority,
          tag);
}

void EasyURLDownloader::startDownloadingOnlyFromCache(
    const std::string& url, std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate, const char* type) {
  enqueue(url, std::move(delegate), {}, type, EasyURLCopyOperation::CacheOnly, false, 0);
}

// The recipient holds the delegate and the operation holds the recipient, so the delegate lives at
// least as long as the operation. The type is kept as a bare pointer, not copied, so its text must
// outlive the download. makeTransfer takes the queue's user agent and application name as they are
// now; later changes do not touch this download.
void EasyURLDownloader::enqueue(const std::string& url,
                                std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                const std::map<std::string, std::string>& headers, const char* type,
                                int cacheBehavior, bool highPriority, int tag) {
  std::shared_ptr<EasyURLDownloaderNotifyDelegate> recipient =
      std::make_shared<EasyURLDownloaderNotifyDelegate>(std::move(delegate), type, url);
  // Set before the operation is queued, because a worker may start on it at once.
  recipient->setTag(tag);
  addOperation(std::make_shared<EasyURLOperation>(makeTransfer(url, headers, cacheBehavior), recipient),
               highPriority);
}
