// I testi italiani dell'interfaccia.
#include "ui/locale_format.h"
#include "ui/strings_tables.h"

namespace tarvela::ui {

// Builds the Italian text table in the same way as the English one: a local Strings value is
// filled field by field and returned by value. Constants hold the fixed texts, and lambdas without
// captures build those that need a count, a name or an address, choosing singular or plural where
// Italian needs it. The parameters keep the meaning and order of the English lambdas, even where
// the sentence places them differently, so callers need not know which table they hold. Messages
// that quote a button must repeat its Italian label exactly.
Strings italianStrings() {
  Strings s;
  // Only labels the table. Numbers are formatted through the Language::it written in each lambda
  // that needs it, so the two have to be kept in agreement by hand.
  s.locale = QStringLiteral("it-IT");

  s.appTitle = QStringLiteral("Tarvela");
  s.sectionReduce = QStringLiteral("Riduci");
  s.sectionRestore = QStringLiteral("Ripristina");
  s.sectionMore = QStringLiteral("Altro");
  s.navLabel = QStringLiteral("Sezioni");
  // Named after the theme to be switched on: scuro belongs to themeDark, chiaro to themeLight.
  s.themeDark = QStringLiteral("Passa al tema scuro");
  s.themeLight = QStringLiteral("Passa al tema chiaro");
  // Quoted in two later messages, noMap and dictionariesCleared. A new wording has to be carried
  // into both.
  s.clearAll = QStringLiteral("Cancella tutto");
  // The pieces are joined without any separator, so the space before each closing quote is needed.
  // The accented letters, here and throughout, require the source to be read as UTF-8; with
  // another encoding they would come out garbled.
  s.clearWarning = QStringLiteral(
      "Cancelli la mappa, tutti i dizionari salvati e le preferenze da questo dispositivo. Non potrai più "
      "ripristinare i dati nei testi già elaborati. Noi non ne abbiamo copia.");
  s.cleared = QStringLiteral("Tutto cancellato da Tarvela.");
  s.clearFailed = QStringLiteral(
      "La sessione è stata svuotata, ma non è stato possibile cancellare tutti i dati salvati. Riprova oppure "
      "chiudi Tarvela e rimuovi le sue impostazioni.");
  s.settingsReadOnly = QStringLiteral(
      "Tarvela non può salvare nulla su questo computer (la cartella delle impostazioni è di sola lettura): il tema "
      "scelto vale fino alla chiusura della finestra e i dizionari non si possono salvare.");
  s.leaveQuestion = QStringLiteral(
      "La mappa di questa sessione non è stata salvata in un file. Se esci ora non potrai rimettere i dati veri "
      "nella risposta dell’AI. Vuoi uscire comunque?");
  s.close = QStringLiteral("Chiudi");
  s.trademarks = QStringLiteral(
      "ChatGPT è un marchio di OpenAI; Claude è un marchio di Anthropic. Tarvela non è affiliata, sponsorizzata o "
      "approvata da loro.");
  s.leaves = QStringLiteral("Verifica la destinazione prima di condividere.");
  s.yes = QStringLiteral("Sì");
  s.no = QStringLiteral("No");
  s.cancel = QStringLiteral("Annulla");

  s.copy = QStringLiteral("Copia");
  s.copiedShort = QStringLiteral("Copiato.");
  // «Salva» is the text of download on the next line. The field name speaks of a download, but
  // what the user sees and what the message must quote is Salva.
  s.copyFailed = QStringLiteral("Copia non riuscita: usa «Salva».");
  s.download = QStringLiteral("Salva");
  s.converting = QStringLiteral("Preparazione del file in corso…");
  // The second percent sign has no digit after it and survives the call, so 40 gives “40%” with no
  // space before the sign. lessForAi, by contrast, puts a space there.
  s.splitting = [](int n) { return QStringLiteral("Divisione in parti in corso… %1%").arg(n); };
  s.fileSuffix = QStringLiteral("tarvela");
  // Translated, unlike fileSuffix, so names built from it differ between the two languages. Code
  // that has to recognise such a name cannot count on one fixed word.
  s.partSuffix = QStringLiteral("parte");

  s.nav.tool = QStringLiteral("Strumento");
  s.nav.terms = QStringLiteral("Termini");
  s.nav.privacy = QStringLiteral("Privacy");
  s.nav.verify = QStringLiteral("Verifica");
  s.nav.contacts = QStringLiteral("Contatti");
  s.nav.info = QStringLiteral("Informazioni");
  // Here the texts happen to match the field names, which are Italian in both tables. The names
  // are keys for the code; a new label is a change to the text alone.
  s.modes.snella = QStringLiteral("Snella");
  s.modes.fedele = QStringLiteral("Fedele");
  s.modes.domanda = QStringLiteral("Per la domanda");
  // Refers to the Fedele label, as the hint for domanda refers to Snella. The sentence also fixes
  // an expectation: this mode includes the whole of what Fedele does, on top of the removals it
  // lists.
  s.modeHints.snella = QStringLiteral(
      "Toglie intestazioni e piè di pagina ripetuti, numeri di pagina, indici, rumore dell'OCR e duplicati, poi fa "
      "ciò che fa Fedele.");
  s.modeHints.fedele = QStringLiteral(
      "Non toglie contenuto: normalizza spazi e a capo, riunisce le righe spezzate, compatta le tabelle, numera i "
      "link ripetuti.");
  s.modeHints.domanda =
      QStringLiteral("Riduce come Snella, poi tiene solo i paragrafi che rispondono alla tua domanda.");
  s.formats.md = QStringLiteral("Markdown");
  s.formats.txt = QStringLiteral("Testo");
  s.formats.pdf = QStringLiteral("PDF");
  // Same four positions as in the English list, from no split to 180.000. The dots are thousands
  // separators typed by hand, not decimals. Adding or moving an entry here alone would put the
  // labels out of step with the English ones.
  s.limits = {QStringLiteral("Nessuna divisione"), QStringLiteral("50.000 token per parte"),
              QStringLiteral("100.000 token per parte"), QStringLiteral("180.000 token per parte")};

  s.tabPrepare = QStringLiteral("Riduci");
  s.upload = QStringLiteral("Apri un file");
  s.uploadHint = QStringLiteral("Trascina qui un file PDF, DOCX, TXT o MD, oppure fai clic per sceglierlo");
  s.chooseFiles = QStringLiteral("Scegli i file");
  // A continuation with its own leading space and middle dot, to be appended to other text.
  s.dropChange = QStringLiteral(" · trascina un altro file per cambiarlo");
  s.dropZoneName = QStringLiteral("Apri un file: PDF, DOCX, TXT, MD");
  s.pagesUnknown = QStringLiteral("pagine —");
  // The singular is complete in itself. For the plural, formatNumber writes the count in the
  // Italian style and the noun is added with its leading space. Passing Language::en here would
  // compile and mix the number style of one language with the words of the other.
  s.pageCount = [](int n) {
    return n == 1 ? QStringLiteral("1 pagina") : formatNumber(n, Language::it) + QStringLiteral(" pagine");
  };
  s.statusProcessing = QStringLiteral("in elaborazione");
  s.statusReady = QStringLiteral("pronto");
  s.statusPassword = QStringLiteral("protetto da password");
  s.statusUnprocessable = QStringLiteral("non elaborabile");
  s.statusRetry = QStringLiteral("Riprova");
  s.statusQueued = QStringLiteral("in coda");
  s.removeFile = QStringLiteral("Rimuovi file");
  s.pasteLabel = QStringLiteral("Incolla testo");
  s.pastePlaceholder = QStringLiteral("Incolla qui il testo (una mail, delle istruzioni, un pezzo di contratto)…");
  s.pasteName = QStringLiteral("Testo da ridurre e proteggere");
  s.pasteUse = QStringLiteral("Usa testo");
  // Differs from the English pasted-text.txt in the words but not in the ending. Nothing should
  // identify pasted text by comparing against one of the two names.
  s.pasteFileName = QStringLiteral("testo-incollato.txt");
  // The number comes from the caller, but the 500 in errTooManyPages and batch.pageLimit is
  // written out. If the limit changes, those sentences need editing as well.
  s.limitLine = [](int pages) {
    return QStringLiteral("Fino a %1 pagine · Elaborazione sul tuo computer").arg(pages);
  };
  // Receives the name of the first file, the only one that is loaded. As in English, the name is
  // filled in by one call and is not scanned again.
  s.severalFiles = [](const QString& name) {
    return QStringLiteral("Hai trascinato più file: viene caricato solo il primo, %1. Carica gli altri uno alla "
                          "volta.")
        .arg(name);
  };
  s.errFolder = QStringLiteral("Non si può caricare una cartella: scegli o trascina i file che contiene.");
  s.errUnreadableFile = QStringLiteral(
      "Non riusciamo ad aprire il file: forse è stato spostato, cancellato o è bloccato da un altro programma.");

  s.protect = QStringLiteral("Proteggi");
  s.reduce = QStringLiteral("Riduci");
  s.formatLabel = QStringLiteral("Formato del file");
  s.modeLabel = QStringLiteral("Quanto ridurre");
  s.questionLabel = QStringLiteral("La tua domanda sul documento");
  s.questionPlaceholder = QStringLiteral("Per esempio: quando scade il contratto e come si disdice?");
  s.questionApply = QStringLiteral("Tieni solo il necessario");
  s.split = QStringLiteral("Dividi in parti:");
  // Leaves out the verb found in the English text: 1 gives “1 parte”, 4 gives “4 parti”. A layout
  // that relies on a verb here would fit only one of the two languages.
  s.partsMade = [](int n) { return n == 1 ? QStringLiteral("1 parte") : QStringLiteral("%1 parti").arg(n); };
  s.retryLoad = QStringLiteral("Riprova");
  // The question is answered by discardEdits and keepEdits, “Ricostruisci” and “Tieni le
  // modifiche”. The first verb echoes the “ricostruisce” of the message, so the user can tell
  // which button loses the edits.
  s.discardEditsQuestion = QStringLiteral(
      "Questa modifica ricostruisce il risultato dal documento: le modifiche che hai fatto al testo del risultato "
      "andranno perse. Continuare?");
  s.discardEdits = QStringLiteral("Ricostruisci");
  s.keepEdits = QStringLiteral("Tieni le modifiche");
  // Riduci is the title in sectionReduce, repeated here inside the sentence.
  s.pasteShortcutHint = QStringLiteral("Incolla un testo come documento (Ctrl+V nella sezione Riduci)");

  s.addNames = QStringLiteral("Aggiungi nomi");
  s.subjectsLabel = QStringLiteral("Elenco dei soggetti da mascherare");
  s.subjectOccurrences = [](const QString& term, int n) {
    return QStringLiteral("%1 — %2 occorrenze").arg(term).arg(n);
  };
  s.noVariants =
      QStringLiteral("Nessuna variante proposta. Controlla comunque il documento e aggiungi ciò che manca.");
  s.confirmVariant = [](const QString& value, int n) {
    return QStringLiteral("Conferma variante: %1 (%2)").arg(value).arg(n);
  };
  s.ambiguousVariant =
      QStringLiteral("Ambigua: più soggetti. Seleziona il valore nel testo e verifica a chi appartiene.");
  s.moreSubjects = [](int n) { return QStringLiteral("Mostra altri %1 soggetti").arg(n); };
  s.entriesLabel = QStringLiteral("Voci aggiuntive da mascherare");
  // Three lines separated by \n: the instruction, a plain entry and an entry with an equals sign.
  // The two sample lines are identical to the English ones, and only the instruction is
  // translated.
  s.entriesPlaceholder =
      QStringLiteral("Una voce per riga, ad esempio:\nAlfa Costruzioni S.r.l.\nMario Bianchi=PERSONA");
  // Quotes applyEntries, three lines below, between «». The English text uses curly quotes for the
  // same purpose, so a search for the quoted label should not include the quote marks.
  s.entriesHint = QStringLiteral(
      "Una voce per riga. Si applicano al prossimo file o con «Applica voci al documento». Controlla sempre le "
      "proposte.");
  s.applyEntries = QStringLiteral("Applica voci al documento");
  s.applyNeedsFile = QStringLiteral("Apri un documento per applicare le voci.");
  s.applyWhenIdle = QStringLiteral("Attendi la fine dell’elaborazione per applicare le voci.");
  s.dictionariesTitle = QStringLiteral("Dizionari locali");
  s.dictionaryToUse = QStringLiteral("Dizionario da usare");
  s.personalDictionary = QStringLiteral("Dizionario personale");
  s.useDictionary = QStringLiteral("Usa dizionario");
  s.deleteDictionary = QStringLiteral("Cancella dizionario selezionato");
  s.dictionarySelectHint = QStringLiteral("Salva un dizionario e selezionalo per usarlo o cancellarlo.");
  s.entriesLoaded =
      QStringLiteral("Voci caricate. Conferma le varianti e controlla tutte le categorie nel documento corrente.");
  // “Premi Annulla” relies on the text of cancel. The dictionary name stands between «», which
  // keeps a name made of several words apart from the rest of the question.
  s.deleteDictionaryQuestion = [](const QString& name) {
    return QStringLiteral("Cancellare definitivamente il dizionario «%1» da questo computer? Gli altri dizionari "
                          "resteranno salvati. Premi Annulla per conservarlo.")
        .arg(name);
  };
  s.newDictionary = QStringLiteral("Nuovo dizionario");
  s.dictionaryName = QStringLiteral("Nome del cliente o della pratica");
  s.confirmedNames = QStringLiteral("Nomi confermati da includere nel salvataggio");
  s.saveDictionary = QStringLiteral("Salva dizionario");
  s.saveDictionaryHint = QStringLiteral("Aggiungi almeno una voce o conferma un nome per salvare il dizionario.");
  s.dictionarySaved = QStringLiteral("Dizionario salvato su questo computer.");
  s.dictionaryLocalOnly = QStringLiteral(
      "Resta solo su questo computer. Non salvarlo su computer condivisi. Se cancelli i dati di Tarvela, si perde.");
  // «Salva dizionario» repeats saveDictionary. What the sentence lists, the two lists of entries
  // and the confirmed names, must match what saving really stores.
  s.dictionaryWhatIsSaved = QStringLiteral(
      "Si salvano le voci nei due elenchi e i nomi confermati mostrati qui, premendo «Salva dizionario». Le "
      "modifiche successive richiedono un nuovo salvataggio. Nessuna sincronizzazione.");

  s.working = QStringLiteral("Elaborazione in corso…");
  s.ocrStart = QStringLiteral("PDF scansionato: riconosco il testo sul tuo computer…");
  // The noun sits between the two numbers here: 3 and 12 give “3 pagine su 12”. The first arg
  // fills %1 and the second %2, so the calls stay in the order scanned pages, then total.
  s.ocrPartial = [](int c, int t) {
    return QStringLiteral("PDF in parte scansionato (%1 pagine su %2): riconosco il testo sul tuo computer…")
        .arg(c)
        .arg(t);
  };
  s.ocrProgress = [](int page, int c) { return QStringLiteral("Pagina %1 di %2").arg(page).arg(c); };
  s.ocrNote = QStringLiteral("Il riconoscimento del documento avviene sul tuo computer, senza inviarlo a un server.");
  s.ocrCancel = QStringLiteral("Annulla");
  s.ocrCancelled = QStringLiteral("Riconoscimento annullato.");
  // The noun phrase is built first, “1 pagina” or for example “3 pagine”, then inserted into the
  // sentence as a whole. Both nouns fit after “su” without an article, so one outer template is
  // enough.
  s.ocrDone = [](int p) {
    return QStringLiteral("Testo riconosciuto con l'OCR su %1: controlla nomi e numeri prima di proteggere.")
        .arg(p == 1 ? QStringLiteral("1 pagina") : QStringLiteral("%1 pagine").arg(p));
  };
  s.errNoText = QStringLiteral("Nel file non c'è testo da leggere.");
  s.errNoTextOcr = QStringLiteral(
      "Anche dopo il riconoscimento del testo (OCR) non abbiamo trovato parole leggibili: l'immagine è forse "
      "troppo sfocata o vuota.");
  s.errOcrFailed =
      QStringLiteral("Il riconoscimento del testo non è partito. Riprova: il file non è uscito dal computer.");
  // formatNumber prepares the page count in the Italian style, and arg then inserts it as text.
  // Only the document's own count varies, while the maximum of 500 is fixed in the sentence.
  s.errTooManyPages = [](int pages) {
    return QStringLiteral("Questo documento ha circa %1 pagine: Tarvela elabora fino a 500 pagine. Dividilo in "
                          "parti più piccole.")
        .arg(formatNumber(pages, Language::it));
  };
  // Expects the page list already written out, such as “3, 7”, with no grouping or sorting done
  // here. The article and the verb are plural whatever the list holds.
  s.unprocessedPages = [](const QString& pages) {
    return QStringLiteral("Parti non elaborate: le pagine %1 hanno testo assente o insufficiente, anche dopo "
                          "l’eventuale OCR. Il risultato non copre tutto il documento: controlla queste pagine "
                          "nell’originale.")
        .arg(pages);
  };

  s.resultTitle = QStringLiteral("Risultato");
  // Has a space before the percent sign, which the English text does not: 38 gives “38 % in meno
  // per l’AI · ”. The spacing is thus decided by the table, and a caller that added its own space
  // would double it here.
  s.lessForAi = QStringLiteral(" % in meno per l’AI · ");
  // The bare noun, to be placed after a number the caller has written. 0 takes “pagine”.
  s.pagesWord = [](int n) { return n == 1 ? QStringLiteral("pagina") : QStringLiteral("pagine"); };
  // In Italian the adjective agrees with the noun, so both are chosen together: “1 dato coperto”,
  // “5 dati coperti”. That is why the template is just two placeholders, while the English one
  // keeps “covered” outside the choice.
  s.coveredItems = [](int n) {
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? QStringLiteral("dato coperto") : QStringLiteral("dati coperti"));
  };
  s.reviewNeeded = QStringLiteral(
      "Controlla le parti evidenziate (nomi, indirizzi, date e altri dati) prima di incollare. Il riconoscimento "
      "aiuta, non garantisce.");
  s.noDataFound = QStringLiteral("Nessun dato trovato: controlla comunque il testo prima di incollarlo.");
  s.resultEditorName = QStringLiteral("Testo del risultato");
  s.copyText = QStringLiteral("Copia testo");
  s.copyUnprotected = QStringLiteral("Copia testo NON protetto");
  s.otherActions = QStringLiteral("Altre azioni");
  s.sendChatGPT = QStringLiteral("Invia a ChatGPT");
  s.sendClaude = QStringLiteral("Invia a Claude");
  s.sendCopiedOpen = [](const QString& name) {
    return QStringLiteral("Testo copiato negli appunti. %1 si sta aprendo nel browser: incollalo in una nuova chat "
                          "(Ctrl+V).")
        .arg(name);
  };
  // Name first and address second, as in English, though the address comes first in the sentence.
  // The single call with two strings fills both at once, so percent sequences inside a web address
  // stay intact. Chaining two calls would let the second one scan the text inserted by the first.
  s.sendCopiedNoBrowser = [](const QString& name, const QString& address) {
    return QStringLiteral("Testo copiato negli appunti. Non è stato possibile aprire il browser: apri %2 e incolla il "
                          "testo in una nuova chat di %1 (Ctrl+V).")
        .arg(name, address);
  };
  // The order is before, after, before, after: ChatGPT takes the first pair and Claude the second.
  // It must equal the English order, since the caller passes four plain integers that nothing else
  // tells apart.
  s.tokenFigures = [](qint64 gptBefore, qint64 gptAfter, qint64 claudeBefore, qint64 claudeAfter) {
    // Shared by the four figures, so the style is decided in one place. The 64-bit count is cast
    // to double for formatNumber, with no loss up to 2^53.
    const auto n = [](qint64 v) { return formatNumber(static_cast<double>(v), Language::it); };
    return QStringLiteral("Token prima → dopo: ChatGPT %1 → %2 · Claude %3 → %4")
        .arg(n(gptBefore), n(gptAfter), n(claudeBefore), n(claudeAfter));
  };
  // No test for 1 is needed: “token” does not change in the plural in Italian, so 1 and 2 take the
  // same word. The English version has to choose.
  s.tileTokens = [](qint64 n) { return formatNumber(static_cast<double>(n), Language::it) + QStringLiteral(" token"); };
  s.saveResult = QStringLiteral("Salva il risultato");
  // Keeps a space after the full stop, since more text may follow it on the same line.
  s.copied = QStringLiteral("Testo copiato. ");
  s.newFile = QStringLiteral("Nuovo file");
  s.tileDrag = QStringLiteral("trascinalo sul desktop o nella chat");
  s.tileTooltip = QStringLiteral("Trascinalo nella chat di Claude o ChatGPT, oppure clicca per salvarlo");
  s.dropDelivered = QStringLiteral("Consegnato: la destinazione ha ricevuto il file o il testo.");
  // Sends the user to copyText and download by their Italian labels, «Copia testo» and «Salva».
  // Both must stay equal to the fields above.
  s.dropNotDelivered = QStringLiteral(
      "La destinazione non l'ha accettato. Usa «Copia testo» e incolla nella chat (Ctrl+V): un testo lungo "
      "diventa un allegato. Oppure «Salva» e trascina il file salvato.");
  s.saved = [](const QString& name) { return QStringLiteral("Salvato: %1").arg(name); };
  s.saveFailed = QStringLiteral("Non è stato possibile salvare il file lì. Scegli un'altra cartella e riprova.");

  s.protectBackOn = QStringLiteral("Riaccendi Proteggi");
  s.receipt = QStringLiteral("Ricevuta");
  s.mapHint = QStringLiteral("Per rimettere i dati veri nella risposta dell’AI usa «Ripristina i dati»");
  s.saveMap = QStringLiteral("Salva la mappa cifrata");
  s.passPlaceholder = QStringLiteral("Frase segreta (almeno 8 caratteri)");
  s.passLabel = QStringLiteral("Frase segreta");
  s.mapSaved = QStringLiteral("Mappa cifrata salvata. Senza la frase segreta non si apre: conservala.");
  s.mapSaving = QStringLiteral("Cifratura della mappa in corso…");
  // States the same minimum of 8 as passPlaceholder. passBlank below covers a different case: a
  // phrase can be long enough and still consist of spaces alone.
  s.passTooShort = QStringLiteral("La frase segreta deve avere almeno 8 caratteri.");
  s.passBlank = QStringLiteral("Una frase segreta fatta solo di spazi non protegge nulla: scegline una con lettere, "
                               "cifre o simboli.");
  s.historyFull = QStringLiteral(
      "Cronologia della sessione piena: nuove uscite bloccate. Le versioni già uscite restano disponibili. Salva "
      "la mappa prima di cancellare la sessione.");
  s.exportBlocked = QStringLiteral("Uscita bloccata: impossibile conservare con certezza la versione da ripristinare.");
  s.placeholdersChanged = QStringLiteral(
      "Segnaposto modificati: ripristina le etichette originali per proseguire. Non si possono cambiare numeri, "
      "ordine o identità. Per aggiungere o togliere protezioni torna alla revisione.");
  s.errNotFound = [](const QString& value) { return QStringLiteral("«%1» non compare nel testo.").arg(value); };

  s.previewName = QStringLiteral("Anteprima esatta del testo da condividere (mappa di ripristino esclusa)");
  s.protectThis = QStringLiteral("Proteggi questo");
  s.uncoveredTip = QStringLiteral("Da controllare: candidati non protetti e numeri lunghi");
  // The limit is written with Italian dots, 20.000.000, and is the same figure as in the English
  // message. The two have to be changed together.
  s.pasteTooLong = QStringLiteral(
      "Il testo incollato è troppo lungo: il risultato può contenere al massimo 20.000.000 di caratteri. Non è "
      "stato incollato nulla.");
  // The quoted label is split over two source lines, so a search for the full «Apri un file» will
  // not find this place. It still has to follow the text of upload.
  s.dropRefused = QStringLiteral(
      "Il testo del risultato non accetta contenuti trascinati. Per aprire un file, trascinalo su «Apri un "
      "file».");

  s.tabRestore = QStringLiteral("Ripristina");
  s.restoreReading = QStringLiteral("Lettura del file…");
  s.replyPlaceholder = QStringLiteral("Incolla o trascina la risposta dell’AI");
  s.replyLabel = QStringLiteral("Risposta dell'AI");
  s.uploadReply = QStringLiteral("Apri file di risposta");
  s.replyFileName = QStringLiteral("File risposta");
  s.restoreFormat = QStringLiteral("Formato");
  // “Come l'originale” has no counterpart in formats, and neither has Word. The other three repeat
  // labels already given there and are kept separately.
  s.restoreFormats.original = QStringLiteral("Come l'originale");
  s.restoreFormats.md = QStringLiteral("Markdown");
  s.restoreFormats.txt = QStringLiteral("Testo");
  s.restoreFormats.pdf = QStringLiteral("PDF");
  s.restoreFormats.docx = QStringLiteral("Word");
  s.restoreSessionFiles = QStringLiteral("Documento");
  s.restoreMapFiles = QStringLiteral("Mappa");
  // The space at the end is for the number or name that follows. The next field,
  // restorePlaceholders, starts with a space because it comes after a value; “segnaposto” is the
  // same in singular and plural.
  s.restoreDocumentName = QStringLiteral("Documento ");
  s.restorePlaceholders = QStringLiteral(" segnaposto");
  s.restoreMultipleBlocked = QStringLiteral(
      "Questa mappa contiene più documenti. Il ripristino è disattivato: apri una mappa con un solo documento.");
  s.restoreLegacyBlocked = QStringLiteral(
      "Questo file è stato creato con una versione precedente: ripristina dal documento originale.");
  // Explains two ways of losing the session map, closing the program or using «Cancella tutto»,
  // which is the text of clearAll. If the map came to be lost or kept in other cases, this
  // sentence would need to say so.
  s.noMap = QStringLiteral(
      "Nella risposta ci sono segnaposto, ma Tarvela non ha la mappa: la mappa della sessione si perde chiudendo "
      "Tarvela o con «Cancella tutto». Apri la mappa cifrata che hai salvato.");
  s.useSession = QStringLiteral("Mappa corrente");
  s.mapFile = QStringLiteral("Mappa cifrata");
  s.passShort = QStringLiteral("Frase segreta");
  s.restore = QStringLiteral("Ripristina");
  s.mapUnreadable = QStringLiteral("Il file della mappa non è leggibile.");
  // The suffix shown is .tarvela-mappa.json, while the English text shows .tarvela-map.json. It is
  // part of the sentence, so changing it here changes what the user reads and nothing else.
  s.loadMap = QStringLiteral("Apri la mappa cifrata (.tarvela-mappa.json).");
  s.restoreHint = QStringLiteral(
      "Si ripristinano solo etichette riconducibili alla mappa. I segnaposto sconosciuti restano visibili. Un numero "
      "cambiato in quello di un’altra voce valida non è rilevabile dal solo testo: verifica le identità con "
      "l’originale.");
  s.restoreUncertain = QStringLiteral(
      "Versione non riconoscibile con certezza: i segnaposto ambigui restano visibili per evitare dati di un altro "
      "documento.");
  s.restoreAltered = QStringLiteral("Segnaposto alterati rilevati");
  s.restored = QStringLiteral("Segnaposto ripristinati: ");
  // Opens with a space because it follows the value shown after restored, and closes with one
  // before its own value. Trimming either end would join words and digits.
  s.unknown = QStringLiteral(" Non riconosciuti: ");
  // Translated name, same .md ending as in English. Keep the ending in step with the content that
  // is saved.
  s.restoredFile = QStringLiteral("risposta-ripristinata.md");

  s.moreTitle = QStringLiteral("Altro");
  s.language = QStringLiteral("Lingua");
  // Identical to the English table on purpose of use: a reader who does not know the active
  // language can still find the choice.
  s.languageGroup = QStringLiteral("Lingua / Language");
  s.help = QStringLiteral("Aiuto");
  s.guide = QStringLiteral("Guida");
  s.support = QStringLiteral("Supporto");
  s.contact = QStringLiteral("Contatti");
  s.information = QStringLiteral("Informazioni");
  s.thirdPartyNotices = QStringLiteral("Licenze di terze parti");
  s.data = QStringLiteral("Dati");
  s.clearDictionaries = QStringLiteral("Cancella dizionari");
  // Ends with the advice to press Annulla, the text of cancel, as in deleteDictionaryQuestion.
  // This one concerns all the dictionaries and so takes no name.
  s.clearDictionariesQuestion = QStringLiteral(
      "Cancellare definitivamente tutti i dizionari salvati su questo computer? Non potrai recuperarli. Premi "
      "Annulla per conservarli.");
  // Distinguishes what is on disk from what is open: the entries already loaded stay until
  // «Cancella tutto», which repeats clearAll. The label is split over two lines here.
  s.dictionariesCleared = QStringLiteral(
      "Dizionario cancellato da questo computer. Le voci già aperte restano nella sessione fino a «Cancella "
      "tutto».");
  s.dictionariesFailed = QStringLiteral(
      "Non è stato possibile leggere o scrivere i dizionari locali: non è cambiato nulla. Riprova.");
  s.recommendName = QStringLiteral("Consiglia Tarvela");
  s.recommend = QStringLiteral("Consiglia");
  s.recommendShareText = QStringLiteral(
      "Uso Tarvela per proteggere i dati prima di incollarli in ChatGPT o Claude — sul mio computer, gratis "
      "per iniziare.");
  s.recommendCopied = QStringLiteral("Link copiato");
  s.recommendFailed = QStringLiteral("Impossibile copiare il link. Riprova.");
  s.makerLine = QStringLiteral("Tarvela · sviluppatori di Tarvela");

  s.contactTitle = QStringLiteral("Contatti");
  s.recommendTitle = QStringLiteral("Consiglia");
  s.email = QStringLiteral("Email");
  s.message = QStringLiteral("Messaggio");
  // The article “la” agrees with the word in privacyLink, which completes the sentence. Replacing
  // that word with a masculine noun would require changing this half too.
  s.privacyRead = QStringLiteral("Ho letto la ");
  s.privacyLink = QStringLiteral("Privacy");
  s.send = QStringLiteral("Invia");
  s.sending = QStringLiteral("Invio…");
  s.messageReceived = QStringLiteral("Messaggio ricevuto");
  s.deliveryFailed = QStringLiteral("Consegna non confermata. Riprova.");
  s.recommendMessage = QStringLiteral("Consiglio Tarvela.");

  s.pageNotFound = QStringLiteral("Questa pagina non è disponibile.");
  s.batch.heading = QStringLiteral("Riduci e proteggi i tuoi file per l'AI");
  s.batch.intro = QStringLiteral("Indica o verifica i nomi da mascherare prima di copiare il testo.");
  s.batch.yourFiles = QStringLiteral("I tuoi file");
  s.batch.retryNeeded = QStringLiteral("da riprovare");
  s.batch.tryAgain = QStringLiteral("Riprova");
  // The 20 matches the English text and is fixed here as well. A different batch size has to be
  // written in both tables.
  s.batch.batchLimit = QStringLiteral("Massimo 20 file per lotto. Togli i file in eccesso o caricali in un nuovo lotto.");
  s.batch.pageLimit = QStringLiteral("I file oltre le 500 pagine restano fuori dal risultato.");
  s.batch.copyAll = QStringLiteral("Copia tutto");
  s.batch.copyAllUnprotected = QStringLiteral("Copia tutto — NON protetto");
  s.batch.saveZip = QStringLiteral("Salva ZIP");
  s.batch.saveOne = QStringLiteral("Salva");
  // «Riprova» is the text of batch.tryAgain. Other fields contain the same word but are
  // independent of it.
  s.batch.cancelled = QStringLiteral("Elaborazione interrotta. Usa «Riprova» per elaborare i file.");
  // The total is at the end of the sentence: 3 and 8 give “3 file elaborati su 8”. The parameters
  // are still done first and total second, as in English.
  s.batch.progress = [](int done, int total) { return QStringLiteral("%1 file elaborati su %2").arg(done).arg(total); };
  // The name is appended after the verb and its space. As nothing is substituted, a file called
  // 100%1.pdf appears unchanged.
  s.batch.removeFile = [](const QString& name) { return QStringLiteral("Togli ") + name; };

  return s;
}

}  // namespace tarvela::ui
