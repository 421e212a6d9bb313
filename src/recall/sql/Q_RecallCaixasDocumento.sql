-- The boxes of a lock document: the labels its lock history holds.
SELECT ARRAY_TO_STRING(ARRAY(SELECT DISTINCT h.id_lote_entrada
                               FROM quila_pcp.hist_bloqueio_lote_entrada h
                              WHERE h.id_bloqueio_lote_entrada = :id_bloqueio_lote_entrada
                                AND h.bloqueado = 1
                              ORDER BY h.id_lote_entrada), ',') AS caixas
