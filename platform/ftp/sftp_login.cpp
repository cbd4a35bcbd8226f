#include "platform/ftp/sftp_login.h"

#include <QByteArray>

#include <curl/curl.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace webquill {

namespace {

int OnHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* check) {
    const std::string blob = found->len > 0 ? std::string(found->key, found->len)
                                            : QByteArray::fromBase64(found->key).toStdString();
    const CSftpHostCheck::Match matched = match == CURLKHMATCH_OK         ? CSftpHostCheck::Match::Same
                                          : match == CURLKHMATCH_MISMATCH ? CSftpHostCheck::Match::Different
                                                                          : CSftpHostCheck::Match::Missing;
    return static_cast<CSftpHostCheck*>(check)->Accept(matched, blob) ? CURLKHSTAT_FINE : CURLKHSTAT_REJECT;
}

}  // namespace

std::string UserSshFile(const std::string& name) {
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.ssh/" + name;
}

std::string SftpKeyFileToUse(const SftpOptions& options) {
    if (!options.keyFile.empty()) return options.keyFile;
    for (const char* name : {"id_ed25519", "id_ecdsa", "id_rsa", "id_dsa"}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(UserSshFile(name), error)) return UserSshFile(name);
    }
    return {};
}

bool KeyNeedsPassphrase(const std::string& keyFile) {
    std::ifstream in(keyFile, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string key = text.str();
    static const std::string kOpenSsh = "-----BEGIN OPENSSH PRIVATE KEY-----";
    const std::size_t begin = key.find(kOpenSsh);
    if (begin == std::string::npos) return key.find("ENCRYPTED") != std::string::npos;
    const std::size_t end = key.find("-----END", begin + kOpenSsh.size());
    const QByteArray body = QByteArray::fromBase64(
        QByteArray::fromStdString(key.substr(begin + kOpenSsh.size(), end - begin - kOpenSsh.size())));
    // "openssh-key-v1", a zero byte, then the cipher's name: "none" when unencrypted.
    static const QByteArray kMagic("openssh-key-v1\0", 15);
    if (!body.startsWith(kMagic) || body.size() < kMagic.size() + 4) return false;
    const auto byte = [&](qsizetype i) { return static_cast<qsizetype>(static_cast<unsigned char>(body[i])); };
    const qsizetype at = kMagic.size();
    const qsizetype length = byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
    return body.mid(at + 4, length) != "none";
}

std::unique_ptr<CSftpHostCheck> ApplySftpLogin(void* curl, const SftpOptions& options, bool withPassword,
                                               const std::string& hostName) {
    auto check = std::make_unique<CSftpHostCheck>(
        options.knownHostsFile.empty() ? UserSshFile("known_hosts") : options.knownHostsFile, hostName,
        options.trustNewHost);
    curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, check->File().c_str());
    curl_easy_setopt(curl, CURLOPT_SSH_KEYFUNCTION, &OnHostKey);
    curl_easy_setopt(curl, CURLOPT_SSH_KEYDATA, check.get());
    if (withPassword) {
        curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
    } else {
        curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, static_cast<long>(CURLSSH_AUTH_PUBLICKEY | CURLSSH_AUTH_AGENT));
        const std::string key = SftpKeyFileToUse(options);
        if (!key.empty()) curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, key.c_str());
        if (!options.passphrase.empty()) curl_easy_setopt(curl, CURLOPT_KEYPASSWD, options.passphrase.c_str());
    }
    // As FTP servers do: the server's umask alone decides.
    curl_easy_setopt(curl, CURLOPT_NEW_FILE_PERMS, 0666L);
    curl_easy_setopt(curl, CURLOPT_NEW_DIRECTORY_PERMS, 0777L);
    return check;
}

std::string SftpRefusal(const CSftpHostCheck& check, int code, const SftpOptions& options, bool withPassword,
                        const std::string& otherwise) {
    if (std::string why = check.RefusalText(); !why.empty()) return why;
    if (code != CURLE_LOGIN_DENIED) return otherwise;
    if (withPassword) return "The server refused the login: wrong user ID or password";
    const std::string key = SftpKeyFileToUse(options);
    if (key.empty()) return "The server refused the login: no key of the user's (~/.ssh or ssh-agent) was accepted";
    return "The server refused the login with the key " + key +
           (KeyNeedsPassphrase(key) ? " (or its passphrase is wrong)" : "");
}

}  // namespace webquill
