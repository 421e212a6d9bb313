-- The given boxes (nivel 0) or the other boxes of their origins, with status, place and customer; a
-- document by its number, its key kept for no display.
SELECT d.numero_caixa, d.produto, d.peso, d.situacao, d.data_situacao, d.usuario_estorno, d.motivo_estorno,
       d.origens, CASE d.nivel WHEN 0 THEN 'Selecionada' WHEN 1 THEN 'Direta' ELSE 'Via O.P.' END AS ligacao,
       d.op_producao, d.op_consumo, d.almoxarifado, d.camara, d.endereco, d.documento_bloqueio,
       CASE WHEN d.codigo_cliente IS NOT NULL THEN CONCAT(d.codigo_cliente, ' - ', d.cliente) END AS cliente,
       d.pedido, d.nota_fiscal, d.data_expedicao, d.id_lote_entrada, d.id_bloqueio_lote_entrada
  FROM pg_temp.recall_detalhe d
 WHERE (d.nivel = 0) = (:selecionadas = 1)
 ORDER BY d.nivel, d.origens, d.numero_caixa
