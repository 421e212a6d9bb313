-- Where the meat of a box came from: quarters received from suppliers, and the own slaughter of the
-- plant (rules kept on the server, shared with the recall pack).
WITH origem AS (SELECT * FROM quila_pcp.rastreio_origem(ARRAY[CAST(:id_lote_entrada AS bigint)]))
SELECT o.data_abate AS data_abate,
       r.id_recepcao_produto AS lote_recepcao,
       CONCAT(e.codigo_entidade, ' - ', e.nome, CASE WHEN rir.sif IS NOT NULL THEN CONCAT(' - SIF: ', rir.sif) END)
           AS procedencia,
       SUM(o.peso) AS peso
  FROM origem o
  JOIN quila_ven.recepcao_produto r ON r.id_recepcao_produto = o.id_recepcao_produto
  JOIN quila_ven.entidade e ON e.id_entidade = r.id_entidade
  LEFT JOIN quila_pcp.recepcao_item_rastreado rir ON rir.id_recepcao_item_rastreado = o.id_recepcao_item_rastreado
 GROUP BY o.data_abate, r.id_recepcao_produto, 3
UNION ALL
SELECT la.data, la.sequencia, quila_pec.pkg_lote_abate_propriedade_rural_lote_cidade(la.id_lote_abate), SUM(o.peso)
  FROM origem o
  JOIN quila_pec.lote_abate la ON la.id_lote_abate = o.id_lote_abate
 GROUP BY la.data, la.sequencia, 3
 ORDER BY 1, 2, 3
