-- Where the boxes of the pack were shipped: customer, order and invoice with boxes and kilos.
SELECT CONCAT(d.codigo_cliente, ' - ', d.cliente) AS cliente, d.pedido, d.nota_fiscal,
       MAX(d.data_expedicao) AS data_expedicao, COUNT(*) AS caixas, SUM(d.peso_expedido) AS peso
  FROM pg_temp.recall_detalhe d
 WHERE d.pedido IS NOT NULL
 GROUP BY d.codigo_cliente, d.cliente, d.pedido, d.nota_fiscal
 ORDER BY 1, 2, 3
