-- A lock document by its number, as users know it, and its boxes: the labels its lock history holds.
SELECT quila_pcp.recall_nome_documento(b.numero_documento, b.data_bloqueio) AS numero_documento,
       ARRAY_TO_STRING(ARRAY(SELECT DISTINCT h.id_lote_entrada
                               FROM quila_pcp.hist_bloqueio_lote_entrada h
                              WHERE h.id_bloqueio_lote_entrada = b.id_bloqueio_lote_entrada
                                AND h.bloqueado = 1
                              ORDER BY h.id_lote_entrada), ',') AS caixas
  FROM quila_pcp.bloqueio_lote_entrada b
 WHERE b.id_bloqueio_lote_entrada = :id_bloqueio_lote_entrada
