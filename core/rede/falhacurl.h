#pragma once
#include <QString>

#include <curl/curl.h>

// libcurl's failures as the user reads them, for every client of the program that uses it
// (HTTP and SMTP).

// Whether the failure is one of the secure connection (handshake, certificate, STARTTLS).
bool ErroTlsCurl(CURLcode c);

// The failure in Portuguese, in lower case (the caller puts it in its own sentence). protocolo
// names what the peer speaks ("HTTP", "SMTP"); resposta is the peer's last reply code (an SMTP
// server's refusal, 400 and above, is told as such), 0 when there is none. libcurl's own text
// (detalhe, or its text for the code when detalhe is empty; English) goes to the error log only,
// under modulo and onde: the caller keeps secrets out of both.
QString FalhaEmPortugues(CURLcode c, const char *detalhe, const QString &protocolo, long resposta,
                         const QString &modulo, const QString &onde);
