-- What the printed pack names in its page header: the companies whose warehouses hold the pack
-- boxes and the number of the lock document it was made for (none for marked labels).
SELECT ARRAY_TO_STRING(ARRAY(SELECT DISTINCT a.codigo_empresa
                               FROM quila_pcp.lote_entrada l
                               JOIN quila_mat.almoxarifado a ON a.codigo_almoxarifado = l.codigo_almoxarifado
                              WHERE l.id_lote_entrada = ANY (CAST(:caixas AS bigint[]))
                              ORDER BY 1), ',') AS empresas,
       (SELECT COALESCE(NULLIF(TRIM(b.numero_documento), ''), CAST(b.id_bloqueio_lote_entrada AS varchar))
          FROM quila_pcp.bloqueio_lote_entrada b
         WHERE b.id_bloqueio_lote_entrada = :id_bloqueio_lote_entrada) AS documento
  FROM dual
